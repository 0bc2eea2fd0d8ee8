/*
 * Draws the chosen frames of a run into a headless display and writes them as PNG files. open
 * builds the display and the renderer and then joins the world's subsystems; after that,
 * beginFrame sets the number that render looks up during the world's step. Messages go through the
 * private log_ to standard error.
 */
#include "ShotTaker.h"

#include <filesystem>
#include <iostream>

#include "core/DeviceSettings.h"
#include "core/SceneManager.h"
#include "core/World.h"
#include "render/Display.h"
#include "render/ImageFile.h"
#include "render/Screen.h"
#include "render/WorldRenderer.h"
#include "WorldVideoFrames.h"
#include "ui/UiSystem.h"

namespace shadeon::app {

ShotTaker::ShotTaker(World& world, std::set<int> frames, std::string dir)
    : world_(world), frames_(std::move(frames)), dir_(std::move(dir)) {
    // Entries below the error level are dropped.
    log_.addSink([](const LogEntry& e) {
        if (e.level == LogLevel::Error) std::cerr << "shadeon: " << e.text << "\n";
    });
}

// Leaves the world first, so that render is not called on a half-destroyed object. The UI must let
// go of log_, which dies with this object, and the renderer goes before the display it was built
// on.
ShotTaker::~ShotTaker() {
    world_.removeSubsystem(this);
    if (UiSystem* ui = world_.tryService<UiSystem>()) ui->setLog(nullptr);
    renderer_.reset();
    display_.reset();
}

bool ShotTaker::open(int width, int height, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (!std::filesystem::is_directory(dir_, ec)) {
        error = "--shots: cannot make the folder '" + dir_ + "'";
        return false;
    }
    display_ = Display::openHeadless(width, height, GraphicsApi::Desktop, error);
    if (!display_) {
        error = "--shot: " + error;
        return false;
    }
    try {
        renderer_ = std::make_unique<WorldRenderer>(*display_);
        renderer_->setLog(&log_);
        videos_ = std::make_unique<WorldVideoFrames>(world_);
        renderer_->setVideoFrames(videos_.get());
    } catch (const std::exception& e) {
        error = std::string("--shot: ") + e.what();
        return false;
    }
    // Joins the world last, once everything above has succeeded, so render can use display_ and
    // renderer_ without null checks.
    world_.addSubsystem(this);
    return true;
}

void ShotTaker::render(World& world) {
    if (!frames_.count(frame_)) return;
    // Quality is derived again only when the epoch differs from the one last applied; the start
    // value ~0u makes the first picture pick it up.
    if (const auto* settings = world.tryService<DeviceSettings>(); settings && settings->epoch() != settingsEpoch_) {
        renderer_->setQuality(renderQualityFrom(*settings, renderer_->quality()));
        settingsEpoch_ = settings->epoch();
    }
    // The picture has the screen's size in this frame (a script may have changed it).
    if (const Screen* screen = world.tryService<Screen>()) display_->resize(screen->width(), screen->height());
    // The UI as this frame is drawn, over the cameras; its messages stay out of the trace too.
    if (UiSystem* ui = world.tryService<UiSystem>()) {
        ui->setLog(&log_);
        renderer_->draw(world, &ui->paint());
    } else {
        renderer_->draw(world);
    }
    const std::string scene = world.scenes().activeSceneName();
    // Frame 30 of scene LOGO in folder "." becomes "./LOGO-30.png"; with no active scene name it
    // is "./frame-30.png". A failed write is logged and the run goes on.
    const std::string path = dir_ + "/" + (scene.empty() ? "frame" : scene) + "-" + std::to_string(frame_) + ".png";
    std::string error;
    if (!writePngFile(path, display_->readPixels(), error)) log_.error("--shot: " + error);
}

}  // namespace shadeon::app
