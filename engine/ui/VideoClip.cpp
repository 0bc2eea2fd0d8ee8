/*
 * Turns a clip's frame count and rate into a length and per-frame pictures; 45 frames at 30 last
 * 1.5 s.
 */
#include "ui/VideoClip.h"

namespace shadeon {

double VideoClip::duration() const { return playable() ? frameCount / static_cast<double>(frameRate) : 0.0; }

PicturePtr VideoClip::frame(int index) const {
    if (index < 0 || index >= frameCount) return nullptr;
    return makePicture(name + "#" + std::to_string(index), width, height, index);
}

}  // namespace shadeon
