/*
 * Describes the Instance struct to the bound vertex array as per-instance attributes. The pointers
 * are shifted to the first wanted instance, because draws in OpenGL 3.3 and ES 3.0 take no base
 * instance.
 */
#include "render/detail/Instance.h"

#include "render/detail/Shaders.h"

namespace shadeon::detail {

void bindInstanceAttributes(GLuint buffer, std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // An Instance is 112 bytes, so first = 3 starts at byte 336.
    const std::size_t base = first * sizeof(Instance);
    const GLsizei stride = sizeof(Instance);
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(kModel0 + c);
        glVertexAttribPointer(kModel0 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, model) + c * 4 * sizeof(float)));
        glVertexAttribDivisor(kModel0 + c, 1);
    }
    glEnableVertexAttribArray(kInstanceColor);
    glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribDivisor(kInstanceColor, 1);
    for (int k = 0; k < 2; ++k) {
        glEnableVertexAttribArray(kLightsA + k);
        // The integer variant passes the indices unconverted, so -1 stays -1.
        glVertexAttribIPointer(kLightsA + k, 4, GL_INT, stride,
                               reinterpret_cast<void*>(base + offsetof(Instance, lights) + k * 4 * sizeof(std::int32_t)));
        glVertexAttribDivisor(kLightsA + k, 1);
    }
}

}  // namespace shadeon::detail
