#pragma once
#include <cstdint>
#include <vector>

namespace shadeon {

// An RGBA picture, 8 bits a channel, rows from the top (the order of image files).
struct Image {
    int width = 0;   // [Unit: px]
    int height = 0;  // [Unit: px]
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    // The four bytes of pixel (x, y), y counted from the top row.
    std::uint8_t* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

}  // namespace shadeon
