#pragma once

namespace shadeon {

// The size of the screen the cameras draw to. Provided as a world service
// (world.provide<Screen>(&screen)); the runner keeps it in step with the input layer's screen.
// Without the service cameras assume kDefaultWidth x kDefaultHeight.
class Screen {
public:
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;

    Screen() = default;
    Screen(int width, int height) { setSize(width, height); }

    // [Unit: px] [Limit: >= 1]
    int width() const { return width_; }
    int height() const { return height_; }
    // Sizes below 1 px are raised to 1. [Unit: px]
    void setSize(int width, int height) {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
    }

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
};

}  // namespace shadeon
