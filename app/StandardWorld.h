#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "anim/AnimationSystem.h"
#include "audio/AudioOutput.h"
#include "audio/AudioSystem.h"
#include "core/Application.h"
#include "core/DeviceSettings.h"
#include "core/World.h"
#include "input/InputConfig.h"
#include "input/InputSystem.h"
#include "io/DeviceFiles.h"
#include "nav/NavSystem.h"
#include "net/NetworkManager.h"
#include "physics/PhysicsWorld.h"
#include "render/Screen.h"
#include "video/VideoLibrary.h"
#include "ui/UiSystem.h"

namespace shadeon::app {

// How to assemble a world. The defaults are those of a headless run on a desktop screen.
struct StandardWorldSettings {
    // The folder holding scenes/ and config/. Empty: no content; objects are made by hand, no
    // configuration is read and the input configuration is empty.
    std::string contentDir;
    // Replaces config/input.json when set.
    std::optional<InputConfig> inputConfig;
    Platform platform = Platform::Desktop;
    // The device file-system root; empty: a fresh temporary folder, removed with the world (so
    // tests never share or keep saved files).
    std::string dataDir;
    uint64_t seed = 0;
    // [Unit: px] The screen size until the device reports one.
    int screenWidth = Screen::kDefaultWidth;
    int screenHeight = Screen::kDefaultHeight;
    // Background scene loads finish before their progress is read (headless runs, tests); off
    // for live play, where they really run in the background.
    bool stepLocked = true;
    // Makes the output the sounds go to, for the new world; unset: the silent headless output.
    std::function<std::unique_ptr<AudioOutput>(World&)> audioOutput;
};

// The one assembly of a game world: the engine systems in a fixed order and the game's classes
// registered, used by `shadeon run`, `shadeon play`, the tests and the benchmarks alike.
//
// The systems join the world's frame in the order they are made here; that order, the hooks
// each one uses and the services offered without hooks are listed in docs/ARCHITECTURE.md
// ("The systems' frame hooks"): keep the two in step.
//
// Construction throws std::runtime_error naming the file when the content's configuration
// (config/layers.json, config/input.json) is refused.
class StandardWorld {
public:
    explicit StandardWorld(StandardWorldSettings settings = {});
    ~StandardWorld();
    StandardWorld(const StandardWorld&) = delete;
    StandardWorld& operator=(const StandardWorld&) = delete;

    World& world() { return world_; }
    InputSystem& inputSystem() { return *input_; }
    Input& input() { return input_->input(); }
    PhysicsWorld& physics() { return *physics_; }
    AudioSystem& audio() { return *audio_; }
    NavSystem& nav() { return *nav_; }
    VideoLibrary& videos() { return *videos_; }
    NetworkManager& network() { return *network_; }
    Screen& screen() { return screen_; }
    UiSystem& ui() { return *ui_; }
    AnimationSystem& animations() { return *animations_; }
    DeviceFiles& files() { return *files_; }
    DeviceSettings& settings() { return settings_; }
    const std::string& contentDir() const { return contentDir_; }

private:
    class ScreenFollower;

    World world_;
    std::string contentDir_;
    Screen screen_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<NavSystem> nav_;
    std::unique_ptr<VideoLibrary> videos_;
    std::unique_ptr<ScreenFollower> screenFollower_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<AnimationSystem> animations_;
    std::unique_ptr<NetworkManager> network_;
    std::string tempDataDir_;  // made for this world when no data dir was given; removed with it
    std::unique_ptr<DeviceFiles> files_;
    DeviceSettings settings_;
};

// Registers every class scene files may name: the engine's components and the game's scripts.
// Safe to call more than once.
void registerStandardClasses();

}  // namespace shadeon::app
