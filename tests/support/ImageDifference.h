#pragma once
// How far two pictures of the same size are apart, for golden-picture tests: a tolerance that
// survives driver updates but not a missing light, a wrong camera or a flipped texture.
#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "render/Image.h"

namespace shadeon::test {

struct ImageDifference {
    double mean = 0;      // per colour channel, 0..255
    double farShare = 0;  // share of pixels with a channel off by more than 40
};

inline ImageDifference compareImages(const Image& a, const Image& b) {
    ImageDifference d;
    const std::size_t pixels = static_cast<std::size_t>(a.width) * a.height;
    if (pixels == 0) return d;
    std::size_t far = 0;
    double sum = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int diff = std::abs(a.rgba[i * 4 + c] - b.rgba[i * 4 + c]);
            sum += diff;
            worst = std::max(worst, diff);
        }
        far += worst > 40 ? 1 : 0;
    }
    d.mean = sum / (pixels * 3.0);
    d.farShare = static_cast<double>(far) / pixels;
    return d;
}

}  // namespace shadeon::test
