// Sound out through OpenAL Soft, written to a file by its wave driver: on the doors showcase the
// key door's opening sound is heard from the frame the trace gives it, and quieter from further.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

#include "../engine/audio/SoundFileWriter.h"
#include "StandardWorld.h"
#include "TargetLookup.h"
#include "WaveCapture.h"
#include "audio/AudioSource.h"
#include "audio/OpenAlAudioOutput.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"

namespace shadeon::app {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kOpeningFrame = 46;  // the key door's "key-opening" in the showcase's trace

struct Heard {
    test::WaveRecording wave;
    double firstFrameAt = 0;  // [Unit: s] since the device opened
    int64_t startFrame = -1;  // the frame the opening sound started in
    double startedAt = 0;     // [Unit: s] since the device opened, when the game started it
};

// A content root with the game's scenes and a 0.4 s tone as the key door's opening sound.
fs::path toneContent(const shadeon::test::TempDir& dir) {
    const fs::path root = test::soundContentRoot(dir);
    for (const char* d : {"scenes", "config"}) fs::create_directory_symlink(fs::path(SHADEON_SOURCE_DIR) / d, root / d);
    std::vector<std::int16_t> tone(17640);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<std::int16_t>(std::lround(16000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / 44100)));
    test::writeFile(root / "assets/sounds/key-opening.wav", test::wavBytes(1, 1, 44100, 16, test::pcm16(tone)));
    return root;
}

// Plays the showcase in real time at 60 frames per second for `frames` frames, heard from
// `distance` metres in front of the key door.
Heard play(const fs::path& content, float distance, int frames) {
    // OpenAL Soft reads its configuration once per process: one file, read after every run.
    const fs::path file = content / "heard.wav";
    test::captureOpenAlTo(file);
    Heard h;
    Clock::time_point opened;
    {
        StandardWorldSettings s;
        s.contentDir = content.string();
        s.audioOutput = [&](World& w) {
            auto out = std::make_unique<OpenAlAudioOutput>(w);
            opened = Clock::now();
            return out;
        };
        StandardWorld standard(std::move(s));
        World& world = standard.world();
        standard.audio().addSoundStartListener([&](const AudioSource&, const AudioClip& clip) {
            if (clip.name == "key-opening" && h.startFrame < 0) {
                h.startFrame = world.time().frameCount();
                h.startedAt = std::chrono::duration<double>(Clock::now() - opened).count();
            }
        });
        EXPECT_TRUE(world.scenes().loadSceneNow("doors")) << world.log().count(LogLevel::Error);
        for (const auto& e : world.log().entries()) ADD_FAILURE() << e.text;
        SceneObject* door = findTarget(world, "KeyDoorDoor");
        EXPECT_NE(door, nullptr);
        if (!door) return h;
        // The listener: our own camera in front of the door, the player's one untagged.
        while (SceneObject* cam = world.findByTag("MainCamera")) cam->setTag("Untagged");
        SceneObject& ear = world.createObject("Ear");
        ear.setTag("MainCamera");
        ear.transform().setPosition(door->transform().position() + Vec3{distance, 0, 0});
        ear.transform().lookAt(door->transform().position());

        const Clock::time_point start = Clock::now();
        h.firstFrameAt = std::chrono::duration<double>(start - opened).count();
        for (int f = 0; f < frames; ++f) {
            world.step(1.0 / 60);
            std::this_thread::sleep_until(start + std::chrono::microseconds((f + 1) * 1'000'000 / 60));
        }
    }
    h.wave = test::readWave(file);
    return h;
}

TEST(LiveSoundTest, TheDoorOpeningIsHeardOnItsTraceFrameAndFallsWithDistance) {
    const shadeon::test::TempDir tmp("live-door");
    const fs::path content = toneContent(tmp);
    const Heard nearby = play(content, 1.5f, kOpeningFrame + 30);
    const Heard far = play(content, 6.0f, kOpeningFrame + 30);
    for (const Heard* h : {&nearby, &far}) {
        ASSERT_EQ(h->wave.channels, 2);
        ASSERT_GT(h->wave.frames(), 0u);
        EXPECT_EQ(h->startFrame, kOpeningFrame);  // the same frame as in the trace
        // Heard when its frame started it (about 46 / 60 s into the play), give or take the
        // device's mixing period.
        EXPECT_NEAR(h->startedAt - h->firstFrameAt, kOpeningFrame / 60.0, 0.1);
        EXPECT_NEAR(h->wave.onset(0.01f), h->startedAt, 0.06);
        EXPECT_LT(h->wave.rms(0, h->startedAt - 0.06), 0.001);  // silence before
    }
    const double nearLevel = nearby.wave.rms(nearby.startedAt + 0.05, nearby.startedAt + 0.35);
    const double farLevel = far.wave.rms(far.startedAt + 0.05, far.startedAt + 0.35);
    EXPECT_GT(nearLevel, 0.05);
    // Inverse distance from 1 m: a quarter of the level at four times the distance.
    EXPECT_NEAR(farLevel / nearLevel, 1.5 / 6.0, 0.07);
}

}  // namespace
}  // namespace shadeon::app
