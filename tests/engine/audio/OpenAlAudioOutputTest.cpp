// The OpenAL Soft output heard through its wave driver: a long Ogg clip streamed past its first
// queue of buffers, the master volume reaching a sounding voice, and a stop silencing it.
#include "audio/OpenAlAudioOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SoundFileWriter.h"
#include "WaveCapture.h"
#include "audio/Audio.h"
#include "core/World.h"

namespace shadeon {
namespace {

using Clock = std::chrono::steady_clock;

TEST(OpenAlAudioOutputTest, AStreamedClipPlaysOnAndFollowsMasterVolumeAndStop) {
    const test::TempDir root("openal-stream");
    test::writeFile(root / "assets/sounds/ambience.ogg", test::oggTone(44100, 44100 * 11));
    const AudioClipPtr clip = AudioClipLoader::loadFile((root / "assets/sounds/ambience.ogg").string(), "ambience");
    ASSERT_TRUE(clip->samples.empty());  // long enough to be streamed
    ASSERT_NE(clip->oggData, nullptr);
    EXPECT_NEAR(clip->length, 11.0, 0.01);

    test::captureOpenAlTo(root / "heard.wav");
    Clock::time_point opened, start, quieter, stopped;
    {
        World world;
        auto output = std::make_unique<OpenAlAudioOutput>(world);
        opened = Clock::now();
        AudioSystem audio(world, std::move(output));
        AudioSource& speaker = world.createObject("Speaker").addComponent<AudioSource>();
        speaker.setClip(clip);
        start = Clock::now();
        speaker.play();
        for (int f = 0; f < 96; ++f) {  // 1.6 s at 60 frames per second
            if (f == 48) {
                audio.setMasterVolume(0.25f);
                quieter = Clock::now();
            }
            if (f == 84) {
                speaker.stop();
                stopped = Clock::now();
            }
            world.step(1.0 / 60);
            std::this_thread::sleep_until(start + std::chrono::microseconds((f + 1) * 1'000'000 / 60));
        }
    }
    const test::WaveRecording heard = test::readWave(root / "heard.wav");
    ASSERT_EQ(heard.channels, 2);
    const auto at = [&](Clock::time_point t) { return std::chrono::duration<double>(t - opened).count(); };
    const double full = heard.rms(at(start) + 0.2, at(quieter) - 0.1);
    // From before the first second of buffers ran out until the stop.
    const double quarter = heard.rms(at(quieter) + 0.1, at(stopped) - 0.05);
    const double after = heard.rms(at(stopped) + 0.08, at(stopped) + 0.16);
    ASSERT_GT(at(stopped) - at(start), 1.1);  // the stream was refilled before the stop
    EXPECT_GT(full, 0.1);
    EXPECT_NEAR(quarter / full, 0.25, 0.05);
    EXPECT_LT(after, 0.002);
}

}  // namespace
}  // namespace shadeon
