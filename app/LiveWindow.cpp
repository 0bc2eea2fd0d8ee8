/*
 * Owns the window of a live session in one of two forms: a display with a renderer that draws the
 * world, or a plain SDL window painted black when drawing cannot be set up. The constructor
 * decides the form once, and the other methods branch on whether a display exists. Each frame
 * draw() brings the window in line with the device settings, fits the frame buffer, and renders;
 * present() then shows the result.
 */
#include "LiveWindow.h"

#include <SDL.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>

#include "core/DeviceSettings.h"
#include "core/Log.h"
#include "core/World.h"
#include "render/Display.h"
#include "render/WorldRenderer.h"
#include "WorldVideoFrames.h"

namespace shadeon::app {

// After construction `display` and `renderer` are either both set or both null, and `window` is
// set just in the second case. The renderer holds plain pointers to `videos` and `rendererLog`, so
// it has to go before them.
struct LiveWindow::Impl {
    std::unique_ptr<Display> display;
    std::unique_ptr<WorldRenderer> renderer;
    std::unique_ptr<WorldVideoFrames> videos;  // for the world being drawn
    std::ostream* err = nullptr;  // where the window's own problems are told
    Log rendererLog;  // the renderer's messages stay out of the world's log (and so the trace)
    // Starts at the largest unsigned value so that the first drawing sees a difference and applies
    // quality and vertical sync.
    unsigned settingsEpoch = ~0u;  // the device settings' epoch last applied to the drawing
    // The resolution and full-screen state last applied to the window (none before the first drawing).
    bool modeKnown = false;
    Resolution mode;
    bool fullScreen = false;
    // The fallback: a plain window cleared to black.
    SDL_Window* window = nullptr;
    // May stay null when SDL can make no renderer at all; present() then does nothing.
    SDL_Renderer* plain = nullptr;
};

LiveWindow::LiveWindow(const std::string& title, int width, int height, bool fullscreen, bool vsync, std::ostream& err)
    : impl_(std::make_unique<Impl>()) {
    impl_->err = &err;
    WindowOptions options;
    options.title = title;
    options.width = width;
    options.height = height;
    options.fullScreen = fullscreen;
    options.verticalSync = vsync;
    std::string why;
    impl_->display = Display::openWindow(options, why);
    if (impl_->display) {
        try {
            impl_->renderer = std::make_unique<WorldRenderer>(*impl_->display);
            impl_->renderer->setLog(&impl_->rendererLog);
            return;
        } catch (const std::exception& e) {
            why = e.what();
            // A display without a renderer is of no use, so it is closed here before the fallback
            // opens a window of its own.
            impl_->display.reset();
        }
    }
    err << "shadeon: play: drawing off (" << why << "); the window stays black\n";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("no video: ") + SDL_GetError());
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!impl_->window) {
        // The error text is copied before the subsystem is shut down, which could change it.
        // Shutting down here is needed because the destructor does not run for an object whose
        // constructor throws.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window: " + reason);
    }
    impl_->plain = SDL_CreateRenderer(impl_->window, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    // Second try with the software renderer, without vertical sync, if no renderer could be made
    // with the first choice.
    if (!impl_->plain) impl_->plain = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
}

LiveWindow::~LiveWindow() {
    // The renderer was built on the display, so it must be released first. Only the fallback
    // started SDL's video subsystem here, so only with its window is the matching quit made.
    impl_->renderer.reset();
    impl_->display.reset();
    if (impl_->window) {
        if (impl_->plain) SDL_DestroyRenderer(impl_->plain);
        SDL_DestroyWindow(impl_->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

int LiveWindow::width() const {
    int w = 0, h = 0;
    if (impl_->display) impl_->display->drawableSize(w, h);
    else SDL_GetWindowSize(impl_->window, &w, &h);
    return w;
}

int LiveWindow::height() const {
    int w = 0, h = 0;
    if (impl_->display) impl_->display->drawableSize(w, h);
    else SDL_GetWindowSize(impl_->window, &w, &h);
    return h;
}

Image LiveWindow::readPixels() { return impl_->display ? impl_->display->readPixels() : Image{}; }

bool LiveWindow::draws() const { return impl_->renderer != nullptr; }

std::vector<Resolution> LiveWindow::screenModes() const {
    std::vector<Resolution> list;
    if (impl_->display) {
        for (const WindowSize& m : impl_->display->screenModes()) list.push_back({m.width, m.height});
        return list;
    }
    // SDL returns a negative index on failure; the first screen is used then. A failed mode count
    // is negative too, so the loop does not run and the list comes back empty.
    const int screen = std::max(0, SDL_GetWindowDisplayIndex(impl_->window));
    for (int i = 0, n = SDL_GetNumDisplayModes(screen); i < n; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(screen, i, &m) != 0 || m.w < 1 || m.h < 1) continue;
        const Resolution r{m.w, m.h};
        // SDL lists a size once per refresh rate and pixel format, and just one entry per size is
        // wanted.
        if (std::find(list.begin(), list.end(), r) == list.end()) list.push_back(r);
    }
    // Width decides first, then height: 1280x720, 1280x1024, 1920x1080.
    std::sort(list.begin(), list.end(),
              [](const Resolution& a, const Resolution& b) { return a.width != b.width ? a.width < b.width : a.height < b.height; });
    return list;
}

void LiveWindow::applyWindowMode(const DeviceSettings& settings) {
    const Resolution wanted = settings.resolution();
    const bool full = settings.fullScreen();
    // The first call only notes the settings, since the window has just been opened and must not
    // be resized by them. Later calls act on differences from the noted state.
    if (!impl_->modeKnown) {
        impl_->modeKnown = true;
        impl_->mode = wanted;
        impl_->fullScreen = full;
        return;
    }
    if (wanted == impl_->mode && full == impl_->fullScreen) return;
    // Noted before the attempt, so a mode the display refuses is reported once and not tried again
    // in each following frame.
    impl_->mode = wanted;
    impl_->fullScreen = full;
    std::string why;
    if (impl_->display) {
        if (!impl_->display->setWindowMode(wanted.width, wanted.height, full, why))
            *impl_->err << "shadeon: play: " << why << "\n";
        return;
    }
    // Full screen is left before the size is set, so that the size applies to the ordinary window.
    // In full screen the wanted size is not used, as this mode keeps the desktop's resolution.
    SDL_SetWindowFullscreen(impl_->window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!full) SDL_SetWindowSize(impl_->window, wanted.width, wanted.height);
}

void LiveWindow::draw(World& world) {
    // Done before the size is read, so that a change of mode can take effect in the frame about to
    // be drawn, and before the fallback returns, so that the black window follows the settings as
    // well.
    if (const auto* settings = world.tryService<DeviceSettings>()) applyWindowMode(*settings);
    if (!impl_->display) return;
    int w = 0, h = 0;
    impl_->display->drawableSize(w, h);
    // Compares the window's current drawable size with the frame buffer's, which covers both
    // resizing by the user and a change of mode.
    if (w != impl_->display->width() || h != impl_->display->height()) impl_->display->resize(w, h);
    // The video frames belong to one world. When another world is drawn they are rebuilt, and the
    // renderer must get the new pointer at once because the assignment frees the old object.
    if (!impl_->videos || &impl_->videos->world() != &world) {
        impl_->videos = std::make_unique<WorldVideoFrames>(world);
        impl_->renderer->setVideoFrames(impl_->videos.get());
    }
    // The options menus' quality and vertical sync, once per change.
    if (const auto* settings = world.tryService<DeviceSettings>(); settings && settings->epoch() != impl_->settingsEpoch) {
        impl_->renderer->setQuality(renderQualityFrom(*settings, impl_->renderer->quality()));
        impl_->display->setVerticalSync(settings->vSyncCount() > 0);
        impl_->settingsEpoch = settings->epoch();
    }
    impl_->renderer->draw(world);
}

void LiveWindow::present() {
    if (impl_->display) {
        impl_->display->present();
        return;
    }
    if (!impl_->plain) return;
    SDL_SetRenderDrawColor(impl_->plain, 0, 0, 0, 255);
    SDL_RenderClear(impl_->plain);
    SDL_RenderPresent(impl_->plain);
}

}  // namespace shadeon::app
