/*
 * Turns clip data into clips that are ready to sample. The codec at the end takes null, an inline
 * record or a name; a name becomes a path for loadAnimationClipFile, which parses the file and
 * joins the inline case in readClip. Both routes end in finish(), which has to run before the clip
 * is shared as const, because it sorts the keys and fills in the segments and the length.
 */
#include "anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "core/DataDocument.h"
#include "core/SceneDescription.h"
#include "core/ScenePreparer.h"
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
    for (ClipCurve& c : curves) {
        // Segments pair neighbouring keys, so the keys must be in time order first; clearing keeps
        // a second finish() from appending to the old list.
        c.curve.sortKeys();
        c.segments.clear();
        const std::vector<CurveKey>& k = c.curve.keys;
        for (std::size_t i = 0; i + 1 < k.size(); ++i) {
            const CurveKey& k0 = k[i];
            const CurveKey& k1 = k[i + 1];
            const float dt = k1.time - k0.time;
            ClipCurve::Segment g{k0.time, k1.time, dt > 0 ? 1 / dt : 0, 0, 0, 0, k0.value};
            // Equal times or an infinite tangent leave a, b and c at 0, so the segment holds
            // k0.value throughout. Otherwise, keys (0, 0) and (0.5, 0.1) with flat tangents give a
            // = -0.2, b = 0.3 and c = 0, and s = 1 yields 0.1.
            if (dt > 0 && !std::isinf(k0.outTangent) && !std::isinf(k1.inTangent)) {
                // Hermite basis collected by powers of s.
                const float m0 = k0.outTangent * dt, m1 = k1.inTangent * dt;
                g.a = 2 * k0.value + m0 - 2 * k1.value + m1;
                g.b = -3 * k0.value - 2 * m0 + 3 * k1.value - m1;
                g.c = m0;
            }
            c.segments.push_back(g);
        }
    }
    // A positive length from the data is kept, even when keys lie beyond it.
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
        // The field path is folded into the message text, after the path of the file.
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
    // Without a world the current directory serves as content root; an empty root gets no slash,
    // which keeps the path relative.
    std::string root = ctx.world() ? ctx.world()->scenes().contentRoot() : std::string(".");
    if (!root.empty() && root.back() != '/') root += '/';
    v = loadAnimationClipFile(root + "assets/anim/" + name + ".json");
}

}  // namespace shadeon
