/*
 * Assembles a game world: it registers the classes, reads the content's configuration, creates the
 * engine systems in a fixed order and offers the device files and settings as services. Screen
 * size starts in the input layer; ScreenFollower copies it to the Screen service at each frame
 * begin, and a settings listener pushes changes to both. World_ is declared first in the class, so
 * it outlives the systems that refer to it.
 */
#include "StandardWorld.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "GameClasses.h"
#include "flow/SaveTextFile.h"
#include "TargetLookup.h"
#include "core/SceneManager.h"
#include "core/Subsystem.h"
#include "ui/UiActions.h"

using namespace shadeon::game;

namespace shadeon::app {

namespace fs = std::filesystem;

// Offers the Screen service and copies the input layer's screen size into it at the start of
// every frame (a script or the device may change it); withdraws it again when the world ends.
class StandardWorld::ScreenFollower final : public Subsystem {
public:
    ScreenFollower(World& world, const Input& input, Screen& screen) : world_(world), input_(input), screen_(screen) {
        world.provide<Screen>(&screen);
        world.addSubsystem(this);
        // Copies the size at once, so that Screen is right before the first frame begins.
        frameBegin(world);
    }
    ~ScreenFollower() override {
        world_.removeSubsystem(this);
        world_.provide<Screen>(nullptr);
    }
    void frameBegin(World&) override { screen_.setSize(input_.screenWidth(), input_.screenHeight()); }

private:
    World& world_;
    const Input& input_;
    Screen& screen_;
};

namespace {

// Acts on a UI element as a player would; a gesture on an inactive or disabled element does
// nothing. A target that names no object is an error in the log.
void performUiAction(World& world, const UiAction& a) {
    // The target follows the same rules as findTarget. A failed lookup is logged with the script's
    // line number and the run continues.
    std::string problem;
    SceneObject* o = findTarget(world, a.path, &problem);
    if (!o) {
        world.log().error("input line " + std::to_string(a.line) + ": " + a.path + ": " + problem);
        return;
    }
    switch (a.kind) {
        case UiAction::Kind::Click: clickObject(*o); break;
        case UiAction::Kind::Slider: slideObject(*o, a.value); break;
        case UiAction::Kind::Type: typeObject(*o, a.text); break;
    }
}

// A new empty folder under the system's temporary folder.
std::string makeTempDataDir() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    // mkdtemp replaces the six X characters in place, so after the call pattern holds the real
    // path of the folder it created.
    std::string pattern = (base / "shadeon-data-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder in " + base.string());
    return pattern;
}

// An explicit configuration wins, even when there is a content folder; without either, the result
// is an empty configuration.
InputConfig contentInputConfig(const StandardWorldSettings& s) {
    if (s.inputConfig) return *s.inputConfig;
    if (s.contentDir.empty()) return {};
    return InputConfig::load(s.contentDir + "/config/input.json");
}

}  // namespace

void registerStandardClasses() { game::registerGameClasses(); }

StandardWorld::StandardWorld(StandardWorldSettings s) : contentDir_(s.contentDir) {
    registerStandardClasses();
    if (!contentDir_.empty()) {
        const std::string layersFile = contentDir_ + "/config/layers.json";
        std::error_code ec;
        // The layers file is optional: when it does not exist, the world keeps the layers it
        // started with.
        if (fs::exists(layersFile, ec)) world_.layers().loadFile(layersFile);
    }
    InputConfig inputConfig = contentInputConfig(s);
    if (!contentDir_.empty()) world_.scenes().setContentRoot(contentDir_);
    world_.scenes().setStepLocked(s.stepLocked);
    world_.app().setPlatform(s.platform);
    // A non-empty tempDataDir_ marks the folder as owned by this world, and the destructor deletes
    // it. A folder given by the caller leaves it empty and is kept.
    if (s.dataDir.empty()) s.dataDir = tempDataDir_ = makeTempDataDir();
    world_.app().setDataDir(s.dataDir);
    world_.random().setSeed(s.seed);

    // The order of the frame hooks (docs/ARCHITECTURE.md).
    input_ = std::make_unique<InputSystem>(world_, std::move(inputConfig));
    physics_ = std::make_unique<PhysicsWorld>(world_);
    audio_ = std::make_unique<AudioSystem>(world_, s.audioOutput ? s.audioOutput(world_) : nullptr);
    nav_ = std::make_unique<NavSystem>(world_);
    videos_ = std::make_unique<VideoLibrary>(world_);
    // Set before ScreenFollower is made, because its constructor already copies this size into
    // screen_.
    input_->input().setScreenSize(s.screenWidth, s.screenHeight);
    screenFollower_ = std::make_unique<ScreenFollower>(world_, input_->input(), screen_);
    ui_ = std::make_unique<UiSystem>(world_, contentDir_.empty() ? UiSystem::defaultFontPath()
                                                                 : UiSystem::findFontPath(contentDir_));
    animations_ = std::make_unique<AnimationSystem>(world_);
    network_ = std::make_unique<NetworkManager>(world_);
    // Capturing this relies on the object staying at one address, which the deleted copy
    // operations ensure.
    input_->setUiActionHandler([this](const UiAction& a) { performUiAction(world_, a); });

    files_ = std::make_unique<DeviceFiles>(s.dataDir, &world_.log());
    // Creates the folder part of the save path in advance, so it need not exist on a fresh device.
    files_->makeFolders(fs::path(kSaveFilePath).parent_path().string());
    world_.provide<DeviceFiles>(files_.get());
    // The settings take on the current size and volume before the listener is added, so these
    // calls do not send the values back to the systems.
    settings_.setResolution(s.screenWidth, s.screenHeight, settings_.fullScreen());
    settings_.setMasterVolume(audio_->masterVolume());
    // Both sizes are needed: with screen_ alone, the next frame begin would overwrite it with the
    // old input size; with the input alone, screen_ would lag until that frame.
    settings_.addListener([this](const DeviceSettings& d) {
        audio_->setMasterVolume(d.masterVolume());
        input_->input().setScreenSize(d.resolution().width, d.resolution().height);
        screen_.setSize(d.resolution().width, d.resolution().height);
    });
    world_.provide<DeviceSettings>(&settings_);
}

StandardWorld::~StandardWorld() {
    // Both services are withdrawn because settings_ and files_ are destroyed before world_, which
    // would otherwise keep pointers to them.
    world_.provide<DeviceSettings>(nullptr);
    world_.provide<DeviceFiles>(nullptr);
    if (!tempDataDir_.empty()) {
        // The error code keeps remove_all from throwing file-system errors out of the destructor;
        // a folder that cannot be removed stays behind.
        std::error_code ec;
        fs::remove_all(tempDataDir_, ec);
    }
}

}  // namespace shadeon::app
