#pragma once
#include <cstdint>

#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "ui/Picture.h"
#include "ui/VideoClip.h"

namespace shadeon {

// Plays a video clip on the unscaled clock (a paused game still plays its movies).
//
// The clip: when the world has a VideoLibrary and it holds a file for the clip's name, the
// file's frame rate, frame count and size replace the declared ones at the start (or the first
// play()); a missing or unreadable file is an error in the log, and the declared clip stands in
// (its pictures have no pixels behind them).
//
// Timing, in the player's frame step: the frame in which play() is called (or, with
// playOnStart, the component's first frame) only prepares and delivers nothing; a call between
// frames prepares in the next frame. From then on each frame shows clip frame
// floor(time() * frameRate), starting with frame 0, and then advances time() by the unscaled
// frame time * playbackSpeed. When time() reaches the clip's duration the player either wraps
// around (isLooping) or holds the last frame and stops playing.
class VideoPlayer : public Component {
public:
    void play();
    // Stops advancing; the picture and time stay. play() resumes.
    void pause();
    // Stops and rewinds: time 0, no picture.
    void stop();
    bool isPlaying() const { return playing_; }

    // [Unit: s] Playback position: how long the clip has been shown at normal speed.
    double time() const { return time_; }
    // The index of the picture shown, -1 before the first.
    int frame() const { return frame_; }
    // Null until the player has delivered its first frame.
    const PicturePtr& currentPicture() const { return picture_; }

    const VideoClip& clip() const { return clip_; }
    // A new clip rewinds the player (as stop()).
    void setClip(VideoClip clip);
    bool playOnStart() const { return playOnStart_; }
    void setPlayOnStart(bool on) { playOnStart_ = on; }
    bool isLooping() const { return looping_; }
    // [Limit: >= 0] Multiplies the unscaled clock.
    float playbackSpeed() const { return speed_; }

    void onStart() override;
    void onFrame() override;

    static void describe(ClassBuilder<VideoPlayer>& c) {
        c.name("VideoPlayer");
        c.field("clip", &VideoPlayer::clip_).field("playOnStart", &VideoPlayer::playOnStart_);
        c.field("isLooping", &VideoPlayer::looping_).field("playbackSpeed", &VideoPlayer::speed_);
        c.handler("Play", &VideoPlayer::play).handler("Pause", &VideoPlayer::pause).handler("Stop", &VideoPlayer::stop);
    }

private:
    void show(int index);
    void resolveClip();

    VideoClip clip_;
    bool playOnStart_ = true;
    bool looping_ = false;
    float speed_ = 1;

    bool resolved_ = false;  // the clip was matched against the world's video files
    bool playing_ = false;
    int64_t preparedIn_ = 0;  // the frame that prepares; nothing is delivered before the next
    double time_ = 0;
    int frame_ = -1;
    PicturePtr picture_;
};

}  // namespace shadeon
