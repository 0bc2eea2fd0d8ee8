#pragma once
// A plain software picture of a screen draw list, for tests that look at what the UI paints
// without a GPU: flat and coverage (text) quads are blended exactly as listed; a picture is
// shown as a flat grey panel with a lighter rim (tinted by the quad's colour), since the real
// pictures live with the renderer. Writes RGB PNG files through zlib.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "render/ScreenDrawList.h"

namespace shadeon::test {

struct RgbImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // top row first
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
        be32(out, static_cast<std::uint32_t>(data.size()));
        std::string body = std::string(type, 4) + data;
        out += body;
        be32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    };
    std::string raw;
    raw.reserve(static_cast<std::size_t>((img.width * 3 + 1) * img.height));
    for (int y = 0; y < img.height; ++y) {
        raw.push_back(0);
        raw.append(reinterpret_cast<const char*>(&img.rgb[static_cast<std::size_t>(y * img.width * 3)]),
                   static_cast<std::size_t>(img.width * 3));
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 3) != Z_OK)
        return false;
    packed.resize(size);
    std::string png("\x89PNG\r\n\x1a\n", 8), header;
    be32(header, static_cast<std::uint32_t>(img.width));
    be32(header, static_cast<std::uint32_t>(img.height));
    header += std::string("\x08\x02\x00\x00\x00", 5);
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    std::ofstream f(path, std::ios::binary);
    f << png;
    return static_cast<bool>(f);
}

}  // namespace shadeon::test
