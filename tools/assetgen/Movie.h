#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Image.h"

namespace assetgen {

// The ending movie: a school at night in the rain, lightning, a figure in the one lit window,
// the light going out. Drawn frame by frame at 320 × 180.
constexpr int kMovieWidth = 320;
constexpr int kMovieHeight = 180;
constexpr int kMovieFps = 24;
constexpr int kMovieFrames = 48;
constexpr int kMovieStillFrame = 8;
constexpr int kMovieFlashFrame = 16;  // the brightest frame of the lightning

Image movieFrame(int index);

// Encodes frames to a Matroska file (MPEG-4 Part 2 video, every encoder and muxer setting fixed
// and bit-exact, single-threaded, so the same frames give the same bytes). Throws
// std::runtime_error naming the step that failed.
void encodeMovie(const std::vector<Image>& frames, int fps, const std::string& path);

}  // namespace assetgen
