#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "core/DeviceSettings.h"
#include "render/Image.h"

namespace shadeon {
class World;
}

namespace shadeon::app {

// The game's window: the renderer's GL window drawing the world, or, where no GL window can be
// made, a plain SDL window left black (the game still plays and sounds). Its frame buffer follows
// the user's resizing; the live input backend reports the new size to the game.
class LiveWindow {
public:
    // Throws std::runtime_error with the reason when not even a plain window can be made. Why
    // drawing is off, if it is, goes to `err`.
    LiveWindow(const std::string& title, int width, int height, bool fullscreen, bool vsync, std::ostream& err);
    ~LiveWindow();
    LiveWindow(const LiveWindow&) = delete;
    LiveWindow& operator=(const LiveWindow&) = delete;

    // [Unit: px] The window's drawable size now.
    int width() const;
    int height() const;
    // The full-screen sizes the screen offers, smallest first (empty when it lists none).
    std::vector<Resolution> screenModes() const;
    // True when the world is drawn (a GL window), false for the black fallback.
    bool draws() const;
    // Draws the world into the frame buffer, fitted to the window first; in the frame's render
    // step. A change of the world's device settings (quality, vertical sync, resolution and
    // full screen, as the options menus set them) is applied to the window first; the settings
    // met at the first drawing are taken as the window's own.
    void draw(World& world);
    // Shows the drawn frame (the fallback shows black).
    void present();
    // The last drawn frame, top row first; empty for the fallback.
    Image readPixels();

private:
    void applyWindowMode(const DeviceSettings& settings);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace shadeon::app
