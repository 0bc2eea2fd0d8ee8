// The one translation unit that holds stb's implementations (compiled without our warnings).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "render/detail/StbImage.h"
