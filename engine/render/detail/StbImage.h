#pragma once
// stb_image (reading PNG and JPEG) and stb_image_write (writing PNG), from Debian's libstb-dev.
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
