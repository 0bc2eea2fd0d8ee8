#pragma once
#include <cstdint>

namespace shadeon {

// The engine clocks, read by scripts. All values are seconds.
// Frame time is the real frame duration (capped at maxFrameTime) times the game-time scale;
// inside a fixed step it reads as the fixed step length.
class Time {
public:
    // Clock comparisons allow this much rounding, so a 0.25 s wait at 60 fps lasts 15 frames.
    static constexpr double kTolerance = 1e-7;

    float frameTime() const { return inFixedStep_ ? fixedStep_ : frameTime_; }
    float unscaledFrameTime() const { return unscaledFrameTime_; }
    float smoothedFrameTime() const { return smoothedFrameTime_; }
    // Scaled game time at the start of the current frame (or of the running fixed step).
    double gameTime() const { return inFixedStep_ ? fixedTime_ : gameTime_; }
    double unscaledTime() const { return unscaledTime_; }
    // 0-based index of the current frame.
    int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    // Fixed steps run so far (the running one included).
    int64_t fixedStepCount() const { return fixedStepCount_; }

    // The game-time scale: 1 in normal play, 0 pauses every scaled clock. [Limit: >= 0]
    float scale() const { return scale_; }
    void setScale(float scale) { scale_ = scale < 0 ? 0 : scale; }
    // [Unit: s] [Limit: > 0] Default 0.02.
    float fixedStep() const { return fixedStep_; }
    void setFixedStep(float step) { if (step > 0) fixedStep_ = step; }
    // [Unit: s] Longest real frame duration taken into scaled time. Default 1/3 s.
    void setMaxFrameTime(float t) { if (t > 0) maxFrameTime_ = t; }

private:
    friend class World;
    float frameTime_ = 0;
    float unscaledFrameTime_ = 0;
    float smoothedFrameTime_ = 0;
    double gameTime_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    double fixedAccumulator_ = 0;
    int64_t frameCount_ = -1;
    int64_t fixedStepCount_ = 0;
    bool inFixedStep_ = false;
    float scale_ = 1;
    float fixedStep_ = 0.02f;
    float maxFrameTime_ = 1.0f / 3.0f;
};

}  // namespace shadeon
