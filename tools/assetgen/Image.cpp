/*
 * Draws pictures in floating-point colour and turns them into PNG bytes. Shapes are given as
 * signed distance functions: fill turns distance into coverage, and blend composites the colour
 * over what is there, as draw also does for whole images. Colours are stored unmultiplied by
 * alpha, so both blending and shrinking weight them by alpha and divide it out again. Values are
 * clamped and rounded to bytes only when the PNG is written.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <stb_image_write.h>

namespace assetgen {

Rgba hex(const char* s, double alpha) {
    // Parses the digits as one number and splits it into bytes: "#804020" gives red 0x80, or 128 /
    // 255, about 0.502. Text without a leading hex digit parses as 0, which is black.
    const long v = std::strtol(s + (s[0] == '#' ? 1 : 0), nullptr, 16);
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, static_cast<float>(alpha)};
}

Image::Image(int width, int height, Rgba fill) : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height, fill) {}

void Image::shade(const std::function<Rgba(double, double)>& f) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) at(x, y) = f((x + 0.5) / w_, (y + 0.5) / h_);
}

void Image::blend(int x, int y, const Rgba& c, double coverage) {
    // Pixels outside the image are ignored, so draw can place a picture partly over the edge.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float a = static_cast<float>(std::clamp(coverage, 0.0, 1.0)) * c.a;
    if (a <= 0) return;
    Rgba& d = at(x, y);
    // Half-covering opaque white over opaque black gives a = 0.5, outA = 1 and a grey of 0.5. Over
    // a fully clear pixel the old colour has no weight, so the new colour goes in unchanged with
    // alpha a.
    const float outA = a + d.a * (1 - a);
    if (outA <= 0) return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
    d.a = outA;
}

void Image::fill(const std::function<double(double, double)>& sdf, const Rgba& c, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w_), y1 = std::min(y1, h_);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Distance is sampled at the pixel centre. An edge through the centre (d = 0) gives
            // coverage 0.5, d = -0.5 gives 1, and blend clamps the larger values found deeper
            // inside.
            const double d = sdf(x + 0.5, y + 0.5);
            if (d < 0.5) blend(x, y, c, 0.5 - d);
        }
}

void Image::draw(const Image& src, int x, int y) {
    for (int j = 0; j < src.height(); ++j)
        for (int i = 0; i < src.width(); ++i) blend(x + i, y + j, src.at(i, j), 1.0);
}

Image Image::shrunk(int factor) const {
    // Whole-number division drops leftover columns and rows at the right and bottom: width 5 with
    // factor 2 gives 2. The factor must be at least 1.
    Image out(w_ / factor, h_ / factor);
    const float n = static_cast<float>(factor * factor);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            Rgba s{0, 0, 0, 0};
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) {
                    const Rgba& p = at(x * factor + i, y * factor + j);
                    s.r += p.r * p.a, s.g += p.g * p.a, s.b += p.b * p.a, s.a += p.a;
                }
            // Dividing by the summed alpha keeps clear pixels from darkening edges. One opaque
            // white pixel among three clear ones at factor 2 stays white, with alpha 0.25.
            out.at(x, y) = s.a > 0 ? Rgba{s.r / s.a, s.g / s.a, s.b / s.a, s.a / n} : Rgba{0, 0, 0, 0};
        }
    return out;
}

namespace {

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Callback for stb_image_write, which may hand over the PNG in several pieces; context is the
// output vector, and each piece goes on its end.
void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* p = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

std::vector<std::uint8_t> Image::png() const {
    // Tested after rounding, so an alpha of 0.999 counts as opaque because it would be stored as
    // 255 anyway.
    const bool opaque = std::all_of(px_.begin(), px_.end(), [](const Rgba& p) { return byte(p.a) == 255; });
    const int comp = opaque ? 3 : 4;
    std::vector<std::uint8_t> raw;
    raw.reserve(px_.size() * comp);
    for (const Rgba& p : px_) {
        raw.push_back(byte(p.r));
        raw.push_back(byte(p.g));
        raw.push_back(byte(p.b));
        if (!opaque) raw.push_back(byte(p.a));
    }
    std::vector<std::uint8_t> out;
    // A global of stb_image_write, so it also applies to later PNG writes elsewhere in the
    // program.
    stbi_write_png_compression_level = 9;
    stbi_write_png_to_func(append, &out, w_, h_, comp, raw.data(), w_ * comp);
    return out;
}

double sdCircle(double x, double y, double cx, double cy, double r) { return std::hypot(x - cx, y - cy) - r; }

double sdRoundRect(double x, double y, double cx, double cy, double halfW, double halfH, double radius) {
    // qx and qy measure how far the point lies beyond the box shrunk by the radius. With half
    // sizes 10 and radius 2, the centre gives -8 and -8, hence -10, while the square corner gives
    // 2 and 2, hence about 0.83, outside the rounding.
    const double qx = std::abs(x - cx) - (halfW - radius), qy = std::abs(y - cy) - (halfH - radius);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
}

double sdSegment(double x, double y, double ax, double ay, double bx, double by, double halfWidth) {
    const double px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    // t is the nearest point along the segment, held between its ends, which makes the caps round.
    // A zero-length segment takes t = 0 and becomes a circle.
    const double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}

}  // namespace assetgen
