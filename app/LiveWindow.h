#pragma once
#include <memory>
#include <string>

namespace shadeon::app {

// The game's window while the renderer has none of its own: an SDL window cleared to black and
// presented once per frame, with vertical sync when asked for. Its size follows the user's
// resizing; the live input backend reports that size to the game.
class LiveWindow {
public:
    // Throws std::runtime_error with SDL's reason when the window cannot be made.
    LiveWindow(const std::string& title, int width, int height, bool fullscreen, bool vsync);
    ~LiveWindow();
    LiveWindow(const LiveWindow&) = delete;
    LiveWindow& operator=(const LiveWindow&) = delete;

    // [Unit: px] The drawable size now.
    int width() const;
    int height() const;
    void present();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace shadeon::app
