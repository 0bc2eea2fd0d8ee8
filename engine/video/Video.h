#pragma once
// The video module: video files decoded into RGBA pictures, and the world's video library.
#include "video/VideoFile.h"
#include "video/VideoLibrary.h"
