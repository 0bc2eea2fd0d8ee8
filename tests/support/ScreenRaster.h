/*
 * Paints a list of quads into an RGB picture in memory, and stores, reloads and compares such
 * pictures. rasterise turns the draw list into an RgbImage, writePng and readPng carry that same
 * form to and from disk, and differingShare tells how far a fresh picture is from a stored one.
 * Rows lie top first in memory while quads count y from the bottom; the flip happens in
 * RgbImage::at alone, so the PNG and comparison code walks the bytes in stored order. The
 * functions share no state.
 */
#pragma once
// A plain software picture of a screen draw list, for tests that look at what the UI paints
// without a GPU: flat and coverage (text) quads are blended exactly as listed; a picture is
// shown as a flat grey panel with a lighter rim (tinted by the quad's colour), since the real
// pictures live with the renderer. Writes RGB PNG files through zlib.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/ScreenDrawList.h"

namespace shadeon::test {

struct RgbImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // top row first
    // Takes y from the bottom and flips it to the stored row: with height 4, y = 0 is row 3.
    // Neither coordinate is checked, so callers must keep x and y inside the picture.
    std::uint8_t* at(int x, int y) { return &rgb[static_cast<std::size_t>(((height - 1 - y) * width + x) * 3)]; }
};

inline RgbImage rasterise(const ScreenDrawList& list, Color background = {0, 0, 0, 1}) {
    RgbImage img;
    img.width = list.width;
    img.height = list.height;
    img.rgb.resize(static_cast<std::size_t>(img.width * img.height * 3));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            std::uint8_t* p = img.at(x, y);
            p[0] = static_cast<std::uint8_t>(background.r * 255);
            p[1] = static_cast<std::uint8_t>(background.g * 255);
            p[2] = static_cast<std::uint8_t>(background.b * 255);
        }
    for (const ScreenQuad& q : list.quads) {
        const ScreenTexture* tex = q.texture >= 0 ? &list.textures[static_cast<std::size_t>(q.texture)] : nullptr;
        const int x0 = std::max(0, static_cast<int>(std::floor(q.rect.xMin())));
        const int y0 = std::max(0, static_cast<int>(std::floor(q.rect.yMin())));
        const int x1 = std::min(img.width, static_cast<int>(std::ceil(q.rect.xMax())));
        const int y1 = std::min(img.height, static_cast<int>(std::ceil(q.rect.yMax())));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const float cx = x + 0.5f, cy = y + 0.5f;
                // A pixel belongs to the quad that holds its centre, with the low edges in and the
                // high edges out. A quad from x = 1.5 to 3.5 paints pixels 1 and 2, and a
                // neighbour starting at 3.5 takes pixel 3, so a shared edge is not blended twice.
                if (cx < q.rect.xMin() || cx >= q.rect.xMax() || cy < q.rect.yMin() || cy >= q.rect.yMax()) continue;
                float r = q.color.r, g = q.color.g, b = q.color.b, a = q.color.a;
                if (tex && tex->kind == ScreenTexture::Kind::Alpha && tex->alpha) {
                    const AlphaBitmap& bm = *tex->alpha;
                    const float u = q.uv.x + (cx - q.rect.x) / q.rect.width * q.uv.width;
                    const float v = q.uv.y + (cy - q.rect.y) / q.rect.height * q.uv.height;
                    const int tx = std::clamp(static_cast<int>(u * bm.width), 0, bm.width - 1);
                    const int ty = std::clamp(static_cast<int>(v * bm.height), 0, bm.height - 1);
                    a *= bm.pixels[static_cast<std::size_t>(ty * bm.width + tx)] / 255.0f;
                } else if (tex) {
                    const bool rim = x - x0 < 2 || y - y0 < 2 || x1 - 1 - x < 2 || y1 - 1 - y < 2;
                    const float shade = rim ? 0.75f : 0.4f;
                    r *= shade, g *= shade, b *= shade;
                }
                std::uint8_t* p = img.at(x, y);
                // Source-over with straight alpha, rounded: red 1 at alpha 0.5 over a byte of 100
                // gives 50 + 127.5, stored as 178. Nothing clamps the sum, so colours and alpha
                // must lie in 0..1 to fit a byte.
                p[0] = static_cast<std::uint8_t>(std::lround(p[0] * (1 - a) + r * a * 255));
                p[1] = static_cast<std::uint8_t>(std::lround(p[1] * (1 - a) + g * a * 255));
                p[2] = static_cast<std::uint8_t>(std::lround(p[2] * (1 - a) + b * a * 255));
            }
    }
    return img;
}

inline bool writePng(const std::string& path, const RgbImage& img) {
    auto be32 = [](std::string& s, std::uint32_t v) {
        for (int k = 3; k >= 0; --k) s.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
    };
    auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        // The length counts the data alone, while the checksum below covers the type and the data.
        be32(out, static_cast<std::uint32_t>(data.size()));
        std::string body = std::string(type, 4) + data;
        out += body;
        be32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    };
    std::string raw;
    raw.reserve(static_cast<std::size_t>((img.width * 3 + 1) * img.height));
    for (int y = 0; y < img.height; ++y) {
        // Each row starts with its filter byte; 0 means the pixels follow unchanged, the one
        // filter readPng accepts.
        raw.push_back(0);
        raw.append(reinterpret_cast<const char*>(&img.rgb[static_cast<std::size_t>(y * img.width * 3)]),
                   static_cast<std::size_t>(img.width * 3));
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 3) != Z_OK)
        return false;
    // compressBound gave a worst-case size and compress2 put the real one in size; without the
    // cut, the spare zeros would land in the IDAT chunk.
    packed.resize(size);
    std::string png("\x89PNG\r\n\x1a\n", 8), header;
    be32(header, static_cast<std::uint32_t>(img.width));
    be32(header, static_cast<std::uint32_t>(img.height));
    // The explicit length matters: built from a plain C string, the text would end at the first
    // zero byte.
    header += std::string("\x08\x02\x00\x00\x00", 5);
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    std::ofstream f(path, std::ios::binary);
    f << png;
    return static_cast<bool>(f);
}

// Reads a PNG written by writePng (8-bit RGB, no interlace, rows filtered with "none"); false
// for anything else.
inline bool readPng(const std::string& path, RgbImage& img) {
    std::ifstream f(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (data.size() < 8 || data.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) return false;
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(data[at + static_cast<std::size_t>(k)]);
        return v;
    };
    std::string packed;
    // A chunk is 12 bytes (length, type, checksum) plus its data, so that much must be left before
    // the length is read. Chunks of other types are stepped over.
    for (std::size_t at = 8; at + 12 <= data.size();) {
        const std::uint32_t len = be32(at);
        const std::string type = data.substr(at + 4, 4);
        if (at + 12 + len > data.size()) return false;
        if (type == "IHDR") {
            img.width = static_cast<int>(be32(at + 8));
            img.height = static_cast<int>(be32(at + 12));
            if (data.compare(at + 16, 5, std::string("\x08\x02\x00\x00\x00", 5)) != 0) return false;
        } else if (type == "IDAT") {
            packed += data.substr(at + 8, len);
        }
        at += 12 + len;
    }
    const std::size_t stride = static_cast<std::size_t>(img.width) * 3 + 1;
    std::string raw(stride * static_cast<std::size_t>(img.height), '\0');
    uLongf size = static_cast<uLongf>(raw.size());
    // A stream too long for the buffer makes uncompress fail, and one too short is caught by the
    // size comparison.
    if (img.width <= 0 || img.height <= 0 ||
        uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        size != raw.size())
        return false;
    img.rgb.clear();
    for (int y = 0; y < img.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * stride;
        if (raw[row] != 0) return false;
        // Drops the filter byte: at width 2 the stride is 7, so row 1 starts at 7 and its pixels
        // are bytes 8 to 13.
        img.rgb.insert(img.rgb.end(), raw.begin() + static_cast<std::ptrdiff_t>(row + 1),
                       raw.begin() + static_cast<std::ptrdiff_t>(row + stride));
    }
    return true;
}

// How far two pictures of the same size differ: the share of pixels whose channels differ by
// more than `tolerance` (0..255); 1 for pictures of different sizes.
inline double differingShare(const RgbImage& a, const RgbImage& b, int tolerance) {
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size()) return 1;
    std::size_t off = 0;
    for (std::size_t p = 0; p < a.rgb.size(); p += 3)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(int(a.rgb[p + c]) - int(b.rgb[p + c])) > tolerance) {
                // One channel over the limit settles the pixel; without the break it could be
                // counted up to three times.
                ++off;
                break;
            }
    return static_cast<double>(off) / (static_cast<double>(a.rgb.size()) / 3);
}

}  // namespace shadeon::test
