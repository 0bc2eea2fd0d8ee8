/*
 * Turns a clip entry in data into a shared clip. The entry is first parsed and checked into a
 * plain declaration, which then goes to the world's clip loader to be matched with a sound file,
 * or straight to a silent clip when there is no world. Bad entries and bad sound files both
 * surface as DataError.
 */
#include "audio/AudioClip.h"

#include <cmath>

#include "audio/AudioClipLoader.h"
#include "core/SceneManager.h"
#include "core/World.h"

namespace shadeon {

std::uint64_t AudioClip::frameCount() const {
    // Samples are interleaved, so 88200 values in 2 channels make 44100 frames. A channel count
    // below 1 is taken as 1 to avoid dividing by zero.
    if (!samples.empty()) return samples.size() / static_cast<std::size_t>(channels > 0 ? channels : 1);
    // The negated test also catches a length that is not a number, which must not reach llround.
    if (!(length > 0) || frequency <= 0) return 0;
    // Rounded to the nearest frame, so 1.2 s at 22050 Hz gives 26460 even if the product lands
    // slightly below it.
    return static_cast<std::uint64_t>(std::llround(length * frequency));
}

AudioClipPtr makeSilentClip(std::string name, double length, int frequency, int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->frequency = frequency;
    clip->channels = channels;
    return clip;
}

namespace {

AudioClip readDeclaration(const DataNode& n) {
    AudioClip d;
    if (n.isString()) {
        d.name = n.asString();
        return d;
    }
    if (!n.isObject()) throwExpected("a clip name, a clip object or null", n);
    bool named = false;
    n.forEachMember([&](std::string_view key, DataNode value) {
        try {
            if (key == "name") {
                if (!value.isString()) throwExpected("a string", value);
                d.name = value.asString();
                named = true;
            } else if (key == "length") {
                // Written as !(x >= 0) so that not-a-number is refused along with negatives;
                // infinity needs the separate isfinite test.
                if (!value.isNumber() || !(value.asNumber() >= 0) || !std::isfinite(value.asNumber()))
                    throwExpected("a length in seconds >= 0", value);
                d.length = value.asNumber();
            } else if (key == "frequency") {
                if (!value.isInteger() || value.asInteger() <= 0 || value.asInteger() > 1'000'000)
                    throwExpected("a whole frequency in Hz (1 to 1000000)", value);
                d.frequency = static_cast<int>(value.asInteger());
            } else if (key == "channels") {
                if (!value.isInteger() || value.asInteger() < 1 || value.asInteger() > 64)
                    throwExpected("a channel count (1 to 64)", value);
                d.channels = static_cast<int>(value.asInteger());
            } else {
                throw DataError("unknown key \"" + std::string(key) + "\" (a clip has name, length, frequency, channels)");
            }
        } catch (DataError& e) {
            // Puts the key into the error, so the message tells which member was wrong.
            e.prependField(key);
            throw;
        }
    });
    if (!named) throw DataError("a clip object needs a \"name\"");
    return d;
}

}  // namespace

void Codec<std::shared_ptr<const AudioClip>>::read(std::shared_ptr<const AudioClip>& v, const DataNode& n, ReadContext& ctx) {
    if (n.isNull()) {
        v.reset();
        return;
    }
    const AudioClip declared = readDeclaration(n);
    World* world = ctx.world();
    try {
        // Without a world there is no content root to search, so the declaration alone decides the
        // clip.
        if (!world) {
            v = AudioClipLoader::standIn(declared);
        } else if (AudioClipLoader* loader = world->tryService<AudioClipLoader>()) {
            v = loader->load(world->scenes().contentRoot(), declared);
        } else {
            // This loader and its cache last for one read only; the clip outlives them through its
            // shared pointer.
            AudioClipLoader once;
            v = once.load(world->scenes().contentRoot(), declared);
        }
    } catch (const AudioFileError& e) {
        throw DataError(e.what());
    }
}

}  // namespace shadeon
