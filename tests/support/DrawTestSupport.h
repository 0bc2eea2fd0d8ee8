#pragma once
// Helpers for tests that draw: a headless display (the test is skipped, with the reason, on a
// machine that cannot make one) and pixel reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "render/Display.h"
#include "render/Image.h"

namespace shadeon::testing {

// Opens a headless display as `var`, or skips the test with the reason when none can be made.
#define SHADEON_OPEN_DISPLAY(var, width, height, api)                                        \
    std::string var##Error;                                                                  \
    std::unique_ptr<::shadeon::Display> var =                                                \
        ::shadeon::Display::openHeadless(width, height, api, var##Error);                    \
    if (!var) GTEST_SKIP() << "drawing needs a headless EGL display: " << var##Error

struct Rgb {
    int r, g, b;
};

// Pixel (x, y) counted from the top-left.
inline Rgb pixel(const Image& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return {p[0], p[1], p[2]};
}

inline ::testing::AssertionResult near(Rgb got, Rgb want, int tolerance) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ") within " << tolerance;
}

}  // namespace shadeon::testing
