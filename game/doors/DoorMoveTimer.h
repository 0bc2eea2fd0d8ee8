
namespace shadeon::game {

#pragma once

// The timed progress shared by the door move routines. A move lasts 1 / speed seconds; each step
// first asks done() (true once more than the whole length has passed), then advances by the
// frame time and eases the returned fraction. The test before the increment makes the last step
// that sets a pose land on fraction 1, so a move always ends exactly on its target.
//
// A speed at or below 0 (or not a number) has no length: the first step returns 1 and the move
// is done at the next step, whatever the frame time.
class DoorMoveTimer {
public:
    // [Unit: moves per second]
    explicit DoorMoveTimer(float speed) : duration_(speed > 0 ? 1.0f / speed : 0.0f) {}

    bool done() const { return duration_ > 0 ? TimeProgression > duration_ : stepped_; }
    // Adds the frame time and returns the progress fraction in [0, 1]. [Unit: s] [Limit: >= 0]
    float advance(float frameTime) {
        TimeProgression += frameTime;
        stepped_ = true;
        if (duration_ <= 0) return 1;
        const float f = TimeProgression / duration_;
        return f < 0 ? 0 : (f > 1 ? 1 : f);
    }

    // Seconds of scaled game time the move has run. [Unit: s]
    float TimeProgression = 0;

private:
    float duration_;
    bool stepped_ = false;
};

}  // namespace shadeon::game
