#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/FieldCodec.h"

namespace shadeon {

// A sound by name: its length and format, and its samples when they were loaded from a file.
// Clips are immutable and shared between sources as AudioClipPtr.
struct AudioClip {
    std::string name;
    double length = 1;         // [Unit: s] [Limit: >= 0]
    int frequency = 44100;     // [Unit: Hz] sample frames per second [Limit: > 0]
    int channels = 1;          // [Limit: >= 1]
    std::vector<float> samples;  // interleaved, -1..1; empty for a silent stand-in or a streamed clip
    // A long clip's Ogg Vorbis file (longer than kStreamedAbove), which a live output decodes as it
    // plays; its samples stay empty.
    std::shared_ptr<const std::vector<std::uint8_t>> oggData;

    // [Unit: s] Ogg clips longer than this are streamed rather than held decoded.
    static constexpr double kStreamedAbove = 10;

    // Sample frames the clip spans: from the samples when present, else from length × frequency.
    std::uint64_t frameCount() const;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A silent clip of the given length and format (a stand-in for a sound that has no file).
AudioClipPtr makeSilentClip(std::string name, double length = 1, int frequency = 44100, int channels = 1);

// In data a clip is its name ("door_open"), an object declaring its format
// ({"name": "door_open", "length": 1.2, "frequency": 22050, "channels": 1}), or null for none.
// The clip is loaded from assets/sounds/NAME.wav or NAME.ogg under the content root when such a
// file exists (the declared values then give way to the file's); otherwise it is a silent clip
// of the declared length (default 1 s). A bad sound file is a data error naming the file.
template <>
struct Codec<std::shared_ptr<const AudioClip>> : PlainCodec {
    static const char* name() { return "audio clip"; }
    static void read(std::shared_ptr<const AudioClip>& v, const DataNode& n, ReadContext& ctx);
    static void write(const std::shared_ptr<const AudioClip>& v, ValueWriter& w) {
        if (v) w.string(v->name);
        else w.null();
    }
};

}  // namespace shadeon
