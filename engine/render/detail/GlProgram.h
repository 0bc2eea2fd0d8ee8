#pragma once
#include <string>

#include "render/Display.h"
#include "render/detail/Gl.h"

namespace shadeon::detail {

// A linked shader program. The sources carry no #version line: the preamble for the display's
// graphics interface is put in front, so one source serves OpenGL 3.3 and OpenGL ES 3.0.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the compiler's log in `error` on failure.
    bool build(GraphicsApi api, const char* vertex, const char* fragment, std::string& error);
    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

}  // namespace shadeon::detail
