#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/Image.h"

namespace shadeon {

// The graphics interface a display's context speaks. Both run the same shaders.
enum class GraphicsApi {
    Desktop,  // OpenGL 3.3 core
    Es,       // OpenGL ES 3.0 (phones)
};

// A window's or screen mode's size. [Unit: px]
struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

struct WindowOptions {
    std::string title = "Shadeon";
    int width = 1280;   // [Unit: px]
    int height = 720;   // [Unit: px]
    bool fullScreen = false;
    bool resizable = true;
    bool verticalSync = true;
    GraphicsApi api = GraphicsApi::Desktop;
};

// Where frames are drawn: a window on the screen, or a headless surface without any display
// (EGL on Mesa's surfaceless platform). Either way the renderer draws into the display's own
// frame buffer of width() x height() pixels; present() shows it in the window, and readPixels()
// reads it back. The display's graphics context is current on the thread that opened it.
class Display {
public:
    // Null when no context can be made; `error` says why.
    static std::unique_ptr<Display> openHeadless(int width, int height, GraphicsApi api, std::string& error);
    // Null when no window can be opened (no video device, no GL); `error` says why. Window
    // events (input, resizing) are the caller's to read; after a resize, call resize() with the
    // window's new drawable size (drawableSize()).
    static std::unique_ptr<Display> openWindow(const WindowOptions& options, std::string& error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    int width() const;
    int height() const;
    GraphicsApi api() const;
    bool headless() const;
    // "OpenGL 3.3 (Mesa ... llvmpipe)"-style description of the context.
    std::string describe() const;
    // The id of the window for its events (0 when headless).
    std::uint32_t windowId() const;
    // The window's current drawable size in pixels (the target size when headless).
    void drawableSize(int& width, int& height) const;

    // The full-screen sizes the window's screen offers, smallest first, each once; empty when
    // headless or when the screen lists none.
    std::vector<WindowSize> screenModes() const;
    // Windows only: gives the window width x height pixels, either as a window or full screen
    // (switching the screen to that mode; where the screen refuses it, full screen at the
    // screen's own size). The frame buffer is not resized here: the window's size event and
    // drawableSize() say what the window became. False with `error` when headless, for a size
    // below 1 px, or when the window system refuses.
    bool setWindowMode(int width, int height, bool fullScreen, std::string& error);

    // Resizes the frame buffer (sizes below 1 px are raised to 1).
    void resize(int width, int height);
    // Samples per pixel of the frame buffer: 1, 2, 4 or 8 (others are rounded down to one of these).
    void setSamples(int samples);
    int samples() const;
    // Whether presenting waits for the display's refresh (windows only).
    void setVerticalSync(bool on);
    // Shows the drawn frame in the window; headless, it only finishes the frame.
    void present();
    // Waits until every drawing command given so far has finished (for timing).
    void finish();
    // The last drawn frame, top row first.
    Image readPixels();

    // Makes this display's context current and binds its frame buffer for drawing. The
    // renderer calls this before it draws.
    void beginFrame();

    struct Impl;

private:
    explicit Display(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace shadeon
