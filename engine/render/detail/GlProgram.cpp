/*
 * Turns a vertex and a fragment source into one linked GL program. Each stage is compiled with the
 * graphics interface's preamble ahead of it, and a failure in either stage or in linking comes
 * back as text in the caller's error string. A GL context must be current, for the destructor too.
 */
#include "render/detail/GlProgram.h"

#include <vector>

namespace shadeon::detail {

namespace {

// GLSL wants #version ahead of any other code, so this goes in as the first string. ES fragment
// shaders have no default precision for float or sampler2DShadow, hence the extra lines.
const char* preamble(GraphicsApi api) {
    return api == GraphicsApi::Es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                    "precision highp sampler2DShadow;\n"
                                  : "#version 330 core\n";
}

GLuint compile(GLenum stage, GraphicsApi api, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* parts[] = {preamble(api), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The extra zero byte keeps the log a terminated string even if the reported length is 0.
        std::vector<char> log(static_cast<std::size_t>(length) + 1, 0);
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(GraphicsApi api, const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, api, vertex, error);
    if (!vs) return false;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, api, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only flagged here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length) + 1, 0);
        glGetProgramInfoLog(id_, length, nullptr, log.data());
        error = std::string("linking: ") + log.data();
        glDeleteProgram(id_);
        // Zero makes the destructor skip the deleted program.
        id_ = 0;
        return false;
    }
    return true;
}

}  // namespace shadeon::detail
