#pragma once
#include <cstddef>
#include <cstdint>

#include "render/detail/Gl.h"

namespace shadeon::detail {

// One drawn object in the instance buffer.
struct Instance {
    float model[16];  // column-major local-to-world matrix
    float color[4];   // the material's colour (linear)
    std::int32_t lights[8];  // indices into the frame's lights, -1 after the last
};

// Points the bound vertex array's instance attributes at `buffer`, starting at instance `first`.
void bindInstanceAttributes(GLuint buffer, std::size_t first);

}  // namespace shadeon::detail
