#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace shadeon::detail {

// Decodes Ogg Vorbis data in memory piece by piece, for clips played as they decode.
class OggStream {
public:
    explicit OggStream(std::shared_ptr<const std::vector<std::uint8_t>> data);
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // Reads up to `frames` interleaved sample frames into `out`; 0 at the end or on damage.
    std::size_t read(float* out, std::size_t frames);
    // [Unit: s] Continues from this time.
    void seek(double seconds);
    // Back to the start; false when the data cannot be read again.
    bool rewind();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace shadeon::detail
