/*
 * Resolves a picture name to its clip and fetches the requested frame into the caller's image.
 */
#include "WorldVideoFrames.h"

#include "video/VideoLibrary.h"

namespace shadeon::app {

bool WorldVideoFrames::videoFrame(const std::string& picture, int frame, Image& out) {
    return videoFrameRgba(world_, VideoLibrary::clipOfPicture(picture), frame, out.rgba, out.width, out.height);
}

}  // namespace shadeon::app
