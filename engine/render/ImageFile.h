#pragma once
#include <string>

#include "render/Image.h"

namespace shadeon {

// Reads a PNG or JPEG file into RGBA. On failure returns false and says why in `error`
// ("cannot read 'x.png': ...").
bool readImageFile(const std::string& path, Image& out, std::string& error);
// Writes the image as a PNG file. On failure returns false and says why in `error`.
bool writePngFile(const std::string& path, const Image& image, std::string& error);

}  // namespace shadeon
