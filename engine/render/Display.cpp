/*
 * Opens an OpenGL context, through EGL without a window or through SDL with one, and gives the
 * renderer an off-screen frame buffer to draw into. A frame starts with beginFrame(), which binds
 * that buffer, and ends in present() or readPixels(), which both take the single-sample image from
 * Impl::finished(). Impl owns the context, the window and the buffers, and its destructor also
 * cleans up after an opening that failed half way. GL calls act on whichever context is current,
 * so the methods that draw, read or rebuild buffers call makeCurrent() first.
 */
#include "render/Display.h"

#include <SDL2/SDL.h>
#include <epoxy/egl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "render/detail/Gl.h"

namespace shadeon {

// Handles keep their empty values until the step that makes them succeeds; the destructor relies
// on this to release just what exists.
struct Display::Impl {
    GraphicsApi api = GraphicsApi::Desktop;
    bool headless = true;
    // Headless: EGL on the surfaceless platform.
    EGLDisplay eglDisplay = EGL_NO_DISPLAY;
    EGLContext eglContext = EGL_NO_CONTEXT;
    // Window: SDL.
    SDL_Window* window = nullptr;
    SDL_GLContext glContext = nullptr;
    // The frame buffer drawn into (multisampled when samples > 1) and its single-sample copy.
    GLuint fbo = 0, colour = 0, depth = 0;
    // Both stay 0 while the frame buffer has one sample per pixel; finished() then hands out fbo
    // itself.
    GLuint resolveFbo = 0, resolveColour = 0;
    int width = 1, height = 1, samples = 1;
    // True once resolveFbo holds the current frame; beginFrame() clears it.
    bool resolved = false;

    void makeCurrent() {
        if (headless)
            eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext);
        else
            SDL_GL_MakeCurrent(window, glContext);
    }

    // Needs the context current. Setting the names back to 0 lets it run again without deleting
    // anything twice.
    void releaseTargets() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
        GLuint rbs[] = {colour, depth, resolveColour};
        for (GLuint rb : rbs)
            if (rb) glDeleteRenderbuffers(1, &rb);
        fbo = colour = depth = resolveFbo = resolveColour = 0;
    }

    // Rebuilds the buffers from width, height and samples, so the old picture is lost. The context
    // must be current, and fbo is left bound for drawing.
    void makeTargets() {
        releaseTargets();
        auto storage = [&](GLuint& rb, GLenum format, int n) {
            glGenRenderbuffers(1, &rb);
            glBindRenderbuffer(GL_RENDERBUFFER, rb);
            if (n > 1)
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, format, width, height);
            else
                glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
        };
        GLint maxSamples = 1;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // The driver may allow fewer samples than were asked for: 8 with a limit of 4 gives n = 4,
        // while `samples` keeps the 8.
        const int n = std::min(samples, static_cast<int>(maxSamples));
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        // Colour and depth need the same sample count, or the frame buffer is incomplete.
        storage(colour, GL_RGBA8, n);
        storage(depth, GL_DEPTH24_STENCIL8, n);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        // glReadPixels cannot read a multisampled frame buffer, and a blit from one cannot scale,
        // so the samples are first merged into this plain copy.
        if (n > 1) {
            glGenFramebuffers(1, &resolveFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
            storage(resolveColour, GL_RGBA8, 1);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColour);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    }

    // The single-sample frame buffer holding the last frame.
    GLuint finished() {
        if (!resolveFbo) return fbo;
        // Resolves at most once per frame, so present() followed by readPixels() does not repeat
        // the blit. Drawing done after the resolve is not picked up until beginFrame() has cleared
        // the flag.
        if (!resolved) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
            // A multisample resolve requires both rectangles to have the same size; scaling is
            // left to present().
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            resolved = true;
        }
        return resolveFbo;
    }

    ~Impl() {
        if (headless && eglContext != EGL_NO_CONTEXT) {
            makeCurrent();
            releaseTargets();
            // EGL puts off destroying a context that is still current, so it is released first.
            eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(eglDisplay, eglContext);
        }
        if (eglDisplay != EGL_NO_DISPLAY) eglTerminate(eglDisplay);
        // Only openWindow() sets glContext, and it clears `headless`, so makeCurrent() takes the
        // SDL path here. The context goes before its window.
        if (glContext) {
            makeCurrent();
            releaseTargets();
            SDL_GL_DeleteContext(glContext);
        }
        if (window) {
            SDL_DestroyWindow(window);
            // Balances the SDL_InitSubSystem() of openWindow().
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
};

namespace {

// Call it straight after the failing EGL call: eglGetError() returns the status of the latest call
// and resets it.
std::string eglProblem(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

}  // namespace

Display::Display(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
Display::~Display() = default;

std::unique_ptr<Display> Display::openHeadless(int width, int height, GraphicsApi api, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->api = api;
    impl->width = std::max(1, width);
    impl->height = std::max(1, height);
    // Passing EGL_NO_DISPLAY asks for client extensions, which can be queried before any display
    // exists.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        error = "headless drawing needs EGL with Mesa's surfaceless platform (EGL_MESA_platform_surfaceless)";
        return nullptr;
    }
    impl->eglDisplay = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (impl->eglDisplay == EGL_NO_DISPLAY) {
        error = eglProblem("eglGetPlatformDisplayEXT(surfaceless)");
        return nullptr;
    }
    if (!eglInitialize(impl->eglDisplay, nullptr, nullptr)) {
        // With the handle emptied, the destructor does not terminate a display that was never
        // initialised.
        impl->eglDisplay = EGL_NO_DISPLAY;
        error = eglProblem("eglInitialize");
        return nullptr;
    }
    const bool es = api == GraphicsApi::Es;
    // eglCreateContext() makes a context for the API bound at that moment, so this has to come
    // before it.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        error = eglProblem("eglBindAPI");
        return nullptr;
    }
    // Without EGL_SURFACE_TYPE, EGL would look for configurations that support windows. No colour
    // or depth sizes are requested because drawing goes to the buffers of makeTargets().
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                    es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig() also succeeds when nothing matches, hence the test of count.
    if (!eglChooseConfig(impl->eglDisplay, configAttribs, &config, 1, &count) || count < 1) {
        error = es ? "no EGL configuration for OpenGL ES 3.0" : "no EGL configuration for OpenGL";
        return nullptr;
    }
    const EGLint desktopAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    const EGLint esAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    impl->eglContext = eglCreateContext(impl->eglDisplay, config, EGL_NO_CONTEXT, es ? esAttribs : desktopAttribs);
    if (impl->eglContext == EGL_NO_CONTEXT) {
        error = eglProblem(es ? "creating an OpenGL ES 3.0 context" : "creating an OpenGL 3.3 core context");
        return nullptr;
    }
    if (!eglMakeCurrent(impl->eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, impl->eglContext)) {
        error = eglProblem("eglMakeCurrent without a surface");
        return nullptr;
    }
    impl->makeTargets();
    return std::unique_ptr<Display>(new Display(std::move(impl)));
}

std::unique_ptr<Display> Display::openWindow(const WindowOptions& o, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->headless = false;
    impl->api = o.api;
    const bool es = o.api == GraphicsApi::Es;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(1, o.width), std::max(1, o.height), flags);
    if (!impl->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        // Impl has no window yet, so its destructor will not shut the video subsystem down. When
        // the context fails further on, the window exists and the destructor does it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    impl->glContext = SDL_GL_CreateContext(impl->window);
    if (!impl->glContext) {
        error = std::string(es ? "cannot make an OpenGL ES 3.0 context: " : "cannot make an OpenGL 3.3 core context: ") +
                SDL_GetError();
        return nullptr;
    }
    // The swap interval belongs to the current context, which SDL_GL_CreateContext() has just made
    // current.
    SDL_GL_SetSwapInterval(o.verticalSync ? 1 : 0);
    // On a high-density screen the drawable is larger than the window: 1280 x 720 at scale 2 has
    // 2560 x 1440 pixels to fill.
    SDL_GL_GetDrawableSize(impl->window, &impl->width, &impl->height);
    impl->width = std::max(1, impl->width);
    impl->height = std::max(1, impl->height);
    impl->makeTargets();
    return std::unique_ptr<Display>(new Display(std::move(impl)));
}

int Display::width() const { return impl_->width; }
int Display::height() const { return impl_->height; }
GraphicsApi Display::api() const { return impl_->api; }
bool Display::headless() const { return impl_->headless; }
std::uint32_t Display::windowId() const { return impl_->window ? SDL_GetWindowID(impl_->window) : 0; }

std::string Display::describe() const {
    impl_->makeCurrent();
    auto text = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " (" + text(GL_RENDERER) + ")";
}

// After the window changes size, this differs from width() and height() until resize() is called.
void Display::drawableSize(int& width, int& height) const {
    width = impl_->width;
    height = impl_->height;
    if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &width, &height);
}

std::vector<WindowSize> Display::screenModes() const {
    std::vector<WindowSize> modes;
    if (!impl_->window) return modes;
    // SDL returns a negative index on failure; the first screen is used then.
    const int screen = std::max(0, SDL_GetWindowDisplayIndex(impl_->window));
    const int count = SDL_GetNumDisplayModes(screen);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(screen, i, &mode) != 0 || mode.w < 1 || mode.h < 1) continue;
        const WindowSize size{mode.w, mode.h};
        // SDL lists a size again for each refresh rate, so 1920 x 1080 at 60 and at 144 Hz would
        // otherwise appear twice.
        if (std::find(modes.begin(), modes.end(), size) == modes.end()) modes.push_back(size);
    }
    std::sort(modes.begin(), modes.end(), [](const WindowSize& a, const WindowSize& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    return modes;
}

bool Display::setWindowMode(int width, int height, bool fullScreen, std::string& error) {
    if (!impl_->window) {
        error = "a headless display has no window";
        return false;
    }
    if (width < 1 || height < 1) {
        error = "a window needs at least 1 x 1 pixels";
        return false;
    }
    SDL_Window* window = impl_->window;
    if (!fullScreen) {
        if (SDL_SetWindowFullscreen(window, 0) != 0) {
            error = std::string("cannot leave full screen: ") + SDL_GetError();
            return false;
        }
        SDL_SetWindowSize(window, width, height);
        return true;
    }
    // The screen's mode closest to the size asked for; the screen's own size where it has none.
    SDL_DisplayMode wanted{};
    // Refresh rate and pixel format stay 0, which lets SDL take those of the desktop.
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode closest{};
    const int screen = std::max(0, SDL_GetWindowDisplayIndex(window));
    // The mode has to be set before the switch to full screen that uses it. SDL finds no closest
    // mode when all are smaller than the request; that or a refusal leads on to the desktop-sized
    // full screen below.
    if (SDL_GetClosestDisplayMode(screen, &wanted, &closest) && SDL_SetWindowDisplayMode(window, &closest) == 0 &&
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0)
        return true;
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        error = std::string("cannot go full screen: ") + SDL_GetError();
        return false;
    }
    return true;
}

void Display::resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // An unchanged size keeps the buffers and the picture in them.
    if (width == impl_->width && height == impl_->height) return;
    impl_->makeCurrent();
    impl_->width = width;
    impl_->height = height;
    impl_->makeTargets();
}

void Display::setSamples(int samples) {
    // For example 3 becomes 2, 5 becomes 4, 16 becomes 8, and 0 or less becomes 1.
    const int n = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 1;
    if (n == impl_->samples) return;
    impl_->makeCurrent();
    impl_->samples = n;
    impl_->makeTargets();
}

int Display::samples() const { return impl_->samples; }

void Display::setVerticalSync(bool on) {
    if (impl_->window) {
        impl_->makeCurrent();
        SDL_GL_SetSwapInterval(on ? 1 : 0);
    }
}

void Display::beginFrame() {
    impl_->makeCurrent();
    // Without this, a multisampled display would go on showing the frame it resolved first.
    impl_->resolved = false;
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
}

void Display::present() {
    impl_->makeCurrent();
    const GLuint source = impl_->finished();
    if (impl_->window) {
        int w = 0, h = 0;
        // The drawable is measured anew because the window may have changed since the last
        // resize(); the blit then stretches the frame to fit.
        SDL_GL_GetDrawableSize(impl_->window, &w, &h);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, impl_->width, impl_->height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        SDL_GL_SwapWindow(impl_->window);
    } else {
        // Sends the commands off without waiting for them; finish() is the call that waits.
        glFlush();
    }
}

void Display::finish() {
    impl_->makeCurrent();
    glFinish();
}

Image Display::readPixels() {
    impl_->makeCurrent();
    const GLuint source = impl_->finished();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    Image image(impl_->width, impl_->height);
    std::vector<std::uint8_t> rows(image.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, impl_->width, impl_->height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's first row is the bottom one.
    const std::size_t stride = static_cast<std::size_t>(impl_->width) * 4;
    // With a height of 3, image row 0 comes from GL row 2 and image row 2 from GL row 0.
    for (int y = 0; y < impl_->height; ++y)
        std::memcpy(image.at(0, y), rows.data() + (impl_->height - 1 - y) * stride, stride);
    // finished() may have left the resolve buffer bound, so fbo is bound again for later drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
    return image;
}

}  // namespace shadeon
