#include "anim/AnimationClip.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/DataDocument.h"
#include "core/SceneDescription.h"
#include "core/SceneManager.h"
#include "core/World.h"

namespace shadeon {

namespace {

class NoReferences final : public ReadContext {
public:
    void deferReference(std::string text, std::function<void(SceneObject&)>) override {
        throw DataError("a clip holds no object references, got \"" + text + "\"");
    }
};

AnimationClipPtr readClip(const DataNode& n, ReadContext& ctx) {
    if (!n.isObject()) throwExpected("a clip record {name, length, wrap, curves}", n);
    auto clip = std::make_shared<AnimationClip>();
    Codec<AnimationClip>::read(*clip, n, ctx);
    if (clip->name.empty()) {
        DataError e("missing");
        e.prependField("name");
        throw e;
    }
    clip->finish();
    return clip;
}

}  // namespace

void AnimationClip::finish() {
    if (wrap == ClipWrap::Default) wrap = ClipWrap::Once;
    for (ClipCurve& c : curves) c.curve.sortKeys();
    if (length > 0) return;
    length = 0;
    for (const ClipCurve& c : curves)
        if (!c.curve.keys.empty()) length = std::max(length, c.curve.keys.back().time);
}

AnimationClipPtr loadAnimationClipFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    try {
        auto doc = DataDocument::parse(text.str());
        NoReferences ctx;
        return readClip(doc->root(), ctx);
    } catch (const DataError& e) {
        const std::string where = e.fieldPath().empty() ? "" : "field \"" + e.fieldPath() + "\": ";
        throw DataError(path + ": " + where + e.problem());
    } catch (const std::exception& e) {
        throw DataError(path + ": " + e.what());
    }
}

void Codec<std::shared_ptr<const AnimationClip>>::read(std::shared_ptr<const AnimationClip>& v, const DataNode& n,
                                                        ReadContext& ctx) {
    if (n.isNull()) {
        v.reset();
        return;
    }
    if (n.isObject()) {
        v = readClip(n, ctx);
        return;
    }
    if (!n.isString()) throwExpected("a clip name or a clip record", n);
    const std::string name = n.asString();
    if (!isSafeAssetName(name)) throw DataError("bad clip name \"" + name + "\"");
    std::string root = ctx.world() ? ctx.world()->scenes().contentRoot() : std::string(".");
    if (!root.empty() && root.back() != '/') root += '/';
    v = loadAnimationClipFile(root + "assets/anim/" + name + ".json");
}

}  // namespace shadeon
