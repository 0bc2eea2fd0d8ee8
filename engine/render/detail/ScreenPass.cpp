/*
 * Expands a list of screen quads into triangles, uploads them all in one buffer and draws them in
 * runs that share a texture and a clip. The constructor fixes the vertex layout once, so each draw
 * only refills the buffer and sets state. Positions stay in list units and the shader scales them;
 * clip rectangles are scaled here, since the scissor works in target pixels.
 */
#include "render/detail/ScreenPass.h"

#include <cmath>
#include <stdexcept>

#include "render/detail/Shaders.h"
#include "render/detail/TextureStore.h"

namespace shadeon::detail {

// Needs a current context. The vertex array remembers both the layout and the buffer behind it, so
// draw() can replace the buffer's data without describing it again.
ScreenPass::ScreenPass(GraphicsApi api) {
    std::string error;
    if (!program_.build(api, kScreenVertex, kScreenFragment, error)) throw std::runtime_error("screen shader: " + error);
    screen_ = program_.uniform("uScreen");
    mode_ = program_.uniform("uMode");
    texture_ = program_.uniform("uTexture");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
}

ScreenPass::~ScreenPass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &buffer_);
}

// An empty list returns before any GL state is touched. Otherwise depth testing and face culling
// are left off on return, so whoever draws next with them must enable them.
int ScreenPass::draw(const ScreenDrawList& list, int targetWidth, int targetHeight, TextureStore& textures,
                     VideoFrameSource* video, Log& log) {
    if (list.quads.empty()) return 0;
    // A list without a size is taken to be in target pixels, giving a scale of 1. A list 800 wide
    // on a target 1600 wide gives sx = 2.
    const float listW = static_cast<float>(list.width > 0 ? list.width : targetWidth);
    const float listH = static_cast<float>(list.height > 0 ? list.height : targetHeight);
    const float sx = targetWidth / listW, sy = targetHeight / listH;

    vertices_.clear();
    for (const ScreenQuad& q : list.quads) {
        const float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.width, y1 = q.rect.y + q.rect.height;
        const float u0 = q.uv.x, v0 = q.uv.y, u1 = q.uv.x + q.uv.width, v1 = q.uv.y + q.uv.height;
        // Two triangles, six vertices per quad, so quad i starts at vertex i * 6; the draw call
        // below relies on that.
        const float corners[6][4] = {{x0, y0, u0, v0}, {x0, y1, u0, v1}, {x1, y1, u1, v1},
                                     {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x1, y0, u1, v0}};
        for (const auto& c : corners)
            vertices_.insert(vertices_.end(), {c[0], c[1], c[2], c[3], q.color.r, q.color.g, q.color.b, q.color.a});
    }
    glUseProgram(program_.id());
    glUniform2f(screen_, listW, listH);
    glUniform1i(texture_, 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glViewport(0, 0, targetWidth, targetHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);

    auto sameClip = [](const Rect& a, const Rect& b) {
        // A width of zero or less means no clip, so two such rectangles match whatever their other
        // fields hold.
        const bool na = a.width <= 0, nb = b.width <= 0;
        return na == nb && (na || (a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height));
    };
    int calls = 0;
    const std::size_t n = list.quads.size();
    for (std::size_t first = 0; first < n;) {
        const ScreenQuad& q = list.quads[first];
        // Only neighbours are merged, because blending depends on list order: textures A, A, B, A
        // take three calls.
        std::size_t end = first + 1;
        while (end < n && list.quads[end].texture == q.texture && sameClip(list.quads[end].clip, q.clip)) ++end;
        int mode = 0;
        // An index outside the list's textures leaves mode 0, a flat coloured quad.
        if (q.texture >= 0 && q.texture < static_cast<int>(list.textures.size())) {
            const ScreenTexture& t = list.textures[q.texture];
            GLuint id = 0;
            if (t.kind == ScreenTexture::Kind::Alpha) {
                if (t.alpha) {
                    id = textures.alpha(*t.alpha);
                    mode = 2;
                }
            } else {
                id = t.frame >= 0 ? textures.videoFrame(t.picture, t.frame, video, log) : textures.picture(t.picture, log);
                mode = 1;
            }
            if (!id) {
                id = textures.standIn();
                mode = 1;
            }
            glBindTexture(GL_TEXTURE_2D, id);
        }
        glUniform1i(mode_, mode);
        if (q.clip.width > 0) {
            glEnable(GL_SCISSOR_TEST);
            // Edges round outwards to keep partly covered pixels: at scale 1, x = 10.5 with width
            // 20 becomes 10 to 31.
            const int x = static_cast<int>(std::floor(q.clip.x * sx)), y = static_cast<int>(std::floor(q.clip.y * sy));
            const int x1 = static_cast<int>(std::ceil((q.clip.x + q.clip.width) * sx));
            const int y1 = static_cast<int>(std::ceil((q.clip.y + q.clip.height) * sy));
            // GL rejects negative scissor sizes, so a clip with negative height becomes empty.
            glScissor(x, y, std::max(0, x1 - x), std::max(0, y1 - y));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6), static_cast<GLsizei>((end - first) * 6));
        ++calls;
        first = end;
    }
    // A scissor left on would also cut off later clears.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return calls;
}

}  // namespace shadeon::detail
