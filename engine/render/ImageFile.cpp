/*
 * Moves pictures between files and the RGBA Image through the stb functions, asking for four
 * channels when reading and passing a stride of width * 4 when writing. Both functions leave
 * `error` alone on success.
 */
#include "render/ImageFile.h"

#include <cstring>

#include "render/detail/StbImage.h"

namespace shadeon {

bool readImageFile(const std::string& path, Image& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = "cannot read '" + path + "': " + (why ? why : "unknown error");
        return false;
    }
    // The pixels are copied because the decoder's buffer has to go back through stbi_image_free.
    // `out` keeps its old picture if decoding fails.
    out = Image(w, h);
    std::memcpy(out.rgba.data(), data, out.rgba.size());
    stbi_image_free(data);
    return true;
}

bool writePngFile(const std::string& path, const Image& image, std::string& error) {
    if (image.empty()) {
        error = "cannot write '" + path + "': the image is empty";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace shadeon
