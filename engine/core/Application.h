#pragma once
#include <string>

namespace shadeon {

enum class Platform { Desktop, Android, IPhone };

// How a phone shows the picture. LandscapeLeft: turned so that the device's left side is down.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

const char* platformName(Platform p);
// Parses "desktop", "android" or "iphone"; returns false for anything else.
bool parsePlatform(const std::string& text, Platform& out);

// Process-level settings and requests that scripts reach: the running platform, quitting, the
// mouse cursor, the frame-rate target and the device data folder.
class Application {
public:
    Platform platform() const { return platform_; }
    void setPlatform(Platform p) { platform_ = p; }
    bool isMobile() const { return platform_ != Platform::Desktop; }

    // Asks the game to end after the current frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // The mouse cursor over the game's window; a live backend shows or hides it.
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool v) { cursorVisible_ = v; }

    // The orientation the game asks of a phone's screen; a live backend applies it.
    ScreenOrientation screenOrientation() const { return orientation_; }
    void setScreenOrientation(ScreenOrientation o) { orientation_ = o; }

    // Frames per second the live loop aims at; -1 runs as fast as the display allows.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Root folder of the device file system (saved files live below it).
    const std::string& dataDir() const { return dataDir_; }
    void setDataDir(std::string dir) { dataDir_ = std::move(dir); }

private:
    Platform platform_ = Platform::Desktop;
    bool quitRequested_ = false;
    bool cursorVisible_ = true;
    ScreenOrientation orientation_ = ScreenOrientation::AutoRotation;
    int targetFrameRate_ = -1;
    std::string dataDir_;
};

}  // namespace shadeon
