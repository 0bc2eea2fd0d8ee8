#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

inline Rgba mix(const Rgba& x, const Rgba& y, double t) {
    const float f = static_cast<float>(t);
    return {x.r + (y.r - x.r) * f, x.g + (y.g - x.g) * f, x.b + (y.b - x.b) * f, x.a + (y.a - x.a) * f};
}
inline Rgba scaled(const Rgba& c, double k) {
    const float f = static_cast<float>(k);
    return {c.r * f, c.g * f, c.b * f, c.a};
}
inline Rgba withAlpha(Rgba c, double a) {
    c.a = static_cast<float>(a);
    return c;
}
// "#RRGGBB"
Rgba hex(const char* rrggbb, double alpha = 1);

// A picture being made: colour and coverage per pixel, 0..1, row 0 at the top (as PNG stores it).
class Image {
public:
    Image(int width, int height, Rgba fill = {0, 0, 0, 0});

    int width() const { return w_; }
    int height() const { return h_; }
    Rgba& at(int x, int y) { return px_[static_cast<std::size_t>(y) * w_ + x]; }
    const Rgba& at(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }

    // Sets every pixel from f(u, v) with u, v the pixel centre in [0, 1).
    void shade(const std::function<Rgba(double u, double v)>& f);
    // Lays `c` over the pixel with the given coverage (0..1), "over" compositing.
    void blend(int x, int y, const Rgba& c, double coverage);
    // Fills the shape whose signed distance in pixels (negative inside) is sdf(x, y), anti-aliased
    // over one pixel; only pixels in the box [x0, x1) × [y0, y1) are visited.
    void fill(const std::function<double(double x, double y)>& sdf, const Rgba& c, int x0, int y0, int x1, int y1);
    void fill(const std::function<double(double x, double y)>& sdf, const Rgba& c) { fill(sdf, c, 0, 0, w_, h_); }
    // Copies `src` in with its top-left corner at (x, y), compositing over.
    void draw(const Image& src, int x, int y);
    // A copy shrunk by a whole factor (box filter).
    Image shrunk(int factor) const;

    // PNG bytes (RGBA, or RGB when every pixel is opaque), through stb_image_write.
    std::vector<std::uint8_t> png() const;

private:
    int w_, h_;
    std::vector<Rgba> px_;
};

// Signed distances in pixels, negative inside.
double sdCircle(double x, double y, double cx, double cy, double r);
double sdRoundRect(double x, double y, double cx, double cy, double halfW, double halfH, double radius);
double sdSegment(double x, double y, double ax, double ay, double bx, double by, double halfWidth);

}  // namespace assetgen
