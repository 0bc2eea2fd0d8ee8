/*
 * Runs one live session: it opens the window, input device and world, loads the start scene, then
 * steps, shows and paces frames until the game quits, the user leaves or the frame limit is
 * reached. Drawing happens inside World::step through a subsystem that hands the world to the
 * window; presenting follows separately. Recording switches the session to a fixed frame length
 * and writes a replayable input script. The objects in playLive refer to one another by pointer or
 * reference, so their order of declaration, and with it the reverse order of destruction, matters.
 */
#include "LivePlay.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include "LiveWindow.h"
#include "Runner.h"
#include "StandardWorld.h"
#include "TraceWriter.h"
#include "audio/OpenAlAudioOutput.h"
#include "core/DeviceSettings.h"
#include "core/SceneManager.h"
#include "core/Subsystem.h"
#include "input/InputRecorder.h"
#include "input/SdlInputBackend.h"
#include "render/RenderQuality.h"

namespace shadeon::app {

namespace {

using Clock = std::chrono::steady_clock;

// Draws the world into the window in the frame's render step, while it exists.
class WindowDrawer final : public Subsystem {
public:
    // Registers itself with the world and removes itself on destruction, so it must be destroyed
    // before both the world and the window it refers to.
    WindowDrawer(World& world, LiveWindow& window) : world_(world), window_(window) { world.addSubsystem(this); }
    ~WindowDrawer() override { world_.removeSubsystem(this); }
    void render(World& world) override { window_.draw(world); }

private:
    World& world_;
    LiveWindow& window_;
};

}  // namespace

int playLive(const PlayOptions& o, std::ostream& err) {
    const bool recording = !o.recordFile.empty();
    std::ofstream recordFile;
    // Opened before the window and world are made, so that an unwritable path is reported without
    // a window flashing up.
    if (recording) {
        recordFile.open(o.recordFile);
        if (!recordFile) {
            err << "shadeon: --record: cannot write '" << o.recordFile << "'\n";
            return 2;
        }
    }

    std::unique_ptr<LiveWindow> window;
    try {
        window = std::make_unique<LiveWindow>("Shadeon", o.screenWidth, o.screenHeight, o.fullscreen,
                                              RenderQuality{}.verticalSync, err);
    } catch (const std::exception& e) {
        err << "shadeon: play: " << e.what() << "\n";
        return 1;
    }
    // Takes the size the window really got, which may differ from the one asked for; the world's
    // screen size and the recording's header are read back from this device. The last argument is
    // true for the phone platforms.
    SdlInputBackend device(window->width(), window->height(), o.platform != Platform::Desktop);

    StandardWorldSettings settings;
    settings.contentDir = findContentDir(o.contentDir);
    settings.platform = o.platform;
    settings.dataDir = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
    settings.seed = o.seed;
    settings.screenWidth = device.width();
    settings.screenHeight = device.height();
    settings.stepLocked = recording;
    // A missing audio device costs the sound and not the session: the reason is printed and a null
    // output returned. `err` is captured by reference and so must outlive the world.
    settings.audioOutput = [&err](World& world) -> std::unique_ptr<AudioOutput> {
        try {
            return std::make_unique<OpenAlAudioOutput>(world);
        } catch (const AudioDeviceError& e) {
            err << "shadeon: sound off: " << e.what() << "\n";
            return nullptr;
        }
    };
    std::unique_ptr<StandardWorld> standard = openSceneWorld(std::move(settings), o.scene, err);
    if (!standard) return 2;
    World& world = standard->world();
    // The world keeps using `device` through this pointer; `device` is declared before `standard`
    // and is therefore destroyed after it.
    standard->inputSystem().setBackend(&device);
    // The options menus offer the screen's own modes (a recording keeps the runner's list, so
    // that it replays alike) and start from the window as opened.
    if (auto* deviceSettings = world.tryService<DeviceSettings>()) {
        if (std::vector<Resolution> modes = recording ? std::vector<Resolution>{} : window->screenModes(); !modes.empty())
            deviceSettings->setSupportedResolutions(std::move(modes));
        // Must come before the first drawing, since LiveWindow takes the first settings it meets
        // as the window's present state and does not apply them.
        deviceSettings->setResolution(device.width(), device.height(), o.fullscreen);
    }

    // Built even without a recording, on a stream that was not opened; it is connected to the
    // device only when recording.
    InputRecorder recorder(recordFile);
    if (recording) {
        // The header gives the command that repeats the session, with the device's actual size and
        // the fixed frame rate, because a replay under other values could run differently.
        recordFile << "# A session of shadeon play. Replay it with\n#   shadeon run --scene " << o.scene << " --platform "
                   << platformName(o.platform) << " --seed " << o.seed << " --screen " << device.width() << "x"
                   << device.height() << " --fps " << kRecordFps << " --input " << o.recordFile << "\n";
        device.setRecorder(&recorder);
    }

    WindowDrawer drawer(world, *window);
    // The window shows the UI as every frame is drawn.
    standard->ui().setPaintEachFrame(true);
    std::unique_ptr<TraceWriter> trace;
    if (o.trace) {
        // Attached, with frame 0 begun, before the scene loads, so that what happens during
        // loading has a frame to belong to.
        trace = std::make_unique<TraceWriter>(*o.trace, true, o.watch, err);
        trace->attach(world);
        trace->beginFrame(0, 0.0);
    }
    if (!world.scenes().loadSceneNow(o.scene)) {
        if (trace) trace->detach();
        return 1;
    }

    const double fixedFrame = 1.0 / kRecordFps;
    Clock::time_point last = Clock::now();
    const Clock::time_point start = last;
    int frame = 0;
    // A negative maxFrames means no limit, while 0 plays no frame at all.
    for (; o.maxFrames < 0 || frame < o.maxFrames; ++frame) {
        double dt = fixedFrame;
        if (!recording) {
            const Clock::time_point now = Clock::now();
            // The first frame has length 0, as no earlier frame exists to measure from. Later ones
            // span from the previous frame's start to this one's, including time spent presenting
            // and sleeping.
            dt = frame == 0 ? 0.0 : std::chrono::duration<double>(now - last).count();
            last = now;
        }
        if (trace) trace->beginFrame(frame, recording ? frame * fixedFrame : world.time().unscaledTime());
        world.step(dt);
        if (trace) trace->endFrame();
        if (o.platform == Platform::Desktop) device.setRelativeMouse(!world.app().cursorVisible());
        // The picture is read after the step has drawn it and before present, when the frame
        // buffer still holds it.
        if (o.onPicture && window->draws()) o.onPicture(frame, window->readPixels());
        window->present();
        if (o.afterFrame) o.afterFrame(frame, *standard);
        if (world.app().quitRequested()) {
            if (trace) trace->quit();
            // break skips the loop's own increment, so the frame just played is counted here;
            // quitting in frame 9 gives a total of 10.
            ++frame;
            break;
        }
        if (device.closeRequested() || standard->input().keyDown(Key::Escape)) {
            ++frame;
            break;
        }
        // Pacing: recordings at their own rate in real time; otherwise the game's target, if any
        // (vertical sync paces the rest).
        const int target = recording ? kRecordFps : world.app().targetFrameRate();
        if (target > 0) {
            // Recording deadlines are counted from the start, so small delays do not add up: frame
            // 59 ends at start + 1 s. Otherwise the deadline is one target interval after this
            // frame began, about 33.3 ms at 30 fps. A deadline already past causes no sleep.
            const auto due = recording ? start + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>((frame + 1) * fixedFrame))
                                       : last + std::chrono::duration_cast<Clock::duration>(
                                                    std::chrono::duration<double>(1.0 / target));
            std::this_thread::sleep_until(due);
        }
    }
    if (trace) trace->detach();
    if (recording) {
        recordFile << "# " << frame << " frames\n";
        // A failed write makes the status 1 even though the session itself ran to its end.
        if (!recorder.flush()) {
            err << "shadeon: --record: writing '" << o.recordFile << "' failed\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace shadeon::app
