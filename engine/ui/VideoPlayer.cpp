#include "ui/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon {

namespace {
// Frame boundaries allow this much rounding of the accumulated clock. [Unit: frames]
constexpr double kFrameTolerance = 1e-6;
}  // namespace

void VideoPlayer::play() {
    if (playing_) return;
    if (!clip_.playable()) {
        world().log().error("VideoPlayer on '" + object().path() + "': clip \"" + clip_.name +
                            "\" has no frames to play");
        return;
    }
    if (time_ >= clip_.duration()) time_ = 0;  // played to the end: start over
    playing_ = true;
    const World& w = world();
    preparedIn_ = w.time().frameCount() + (w.inFrame() ? 0 : 1);
}

void VideoPlayer::pause() { playing_ = false; }

void VideoPlayer::stop() {
    playing_ = false;
    time_ = 0;
    frame_ = -1;
    picture_.reset();
}

void VideoPlayer::setClip(VideoClip clip) {
    stop();
    clip_ = std::move(clip);
}

void VideoPlayer::onStart() {
    if (playOnStart_) play();
}

void VideoPlayer::onFrame() {
    if (!playing_) return;
    const Time& t = world().time();
    if (t.frameCount() <= preparedIn_) return;
    const double duration = clip_.duration();
    const int index = static_cast<int>(std::floor(time_ * clip_.frameRate + kFrameTolerance));
    show(std::clamp(index, 0, clip_.frameCount - 1));
    time_ += static_cast<double>(t.unscaledFrameTime()) * speed_;
    const double tolerance = kFrameTolerance / clip_.frameRate;  // [Unit: s]
    if (time_ + tolerance < duration) return;
    if (looping_) {
        time_ = std::max(0.0, std::fmod(time_ + tolerance, duration) - tolerance);
    } else {
        time_ = duration;
        playing_ = false;
    }
}

void VideoPlayer::show(int index) {
    if (index == frame_ && picture_) return;
    frame_ = index;
    picture_ = clip_.frame(index);
}

}  // namespace shadeon
