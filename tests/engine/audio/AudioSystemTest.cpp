/*
 * Checks the audio system itself: its registration as a world service, its lifetime against that
 * of sources, the voices it passes to an output, master volume, and the start and end listeners. A
 * recording output takes the place of a real mixer, so volumes and stops can be read back after a
 * step. Sources are driven by `world.step`, and voices that run out are noticed at the start of a
 * frame. Several tests change the system from inside a callback or after it is gone, so order
 * within them matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AudioFixture.h"

namespace shadeon::test {
namespace {

// Records what a live mixer would be told.
class RecordingOutput final : public AudioOutput {
public:
    // Kept apart from the output because the system takes ownership of the output; the test can
    // still read the log through its own variable.
    struct Log {
        std::vector<Voice> started;
        std::vector<std::pair<VoiceId, float>> volumes;
        std::vector<VoiceId> stopped;
        double time = 0;
    };
    explicit RecordingOutput(Log& log) : log_(log) {}
    void voiceStarted(const Voice& v) override { log_.started.push_back(v); }
    void voiceChanged(VoiceId id, float volume, float) override { log_.volumes.emplace_back(id, volume); }
    void voiceStopped(VoiceId id) override { log_.stopped.push_back(id); }
    void advance(double seconds) override { log_.time += seconds; }

private:
    // A reference, so the log must outlive the output. Tests declare it before the audio system
    // for that reason.
    Log& log_;
};

TEST(AudioSystemTest, IsAServiceWhileItExists) {
    World world;
    {
        // The inner scope ends the system while the world lives on, so the destructor has to
        // withdraw both services and the per-frame update.
        AudioSystem audio(world);
        EXPECT_EQ(world.tryService<AudioSystem>(), &audio);
        EXPECT_EQ(world.tryService<AudioClipLoader>(), &audio.clips());
    }
    EXPECT_EQ(world.tryService<AudioSystem>(), nullptr);
    EXPECT_EQ(world.tryService<AudioClipLoader>(), nullptr);
    world.step(0.1);  // no longer a subsystem
}

TEST(AudioSystemTest, SourcesOutlivingTheSystemStaySafe) {
    World world;
    // Held by pointer so that it can be destroyed before the world, in the middle of a playback.
    auto audio = std::make_unique<AudioSystem>(world);
    AudioSource& s = world.createObject().addComponent<AudioSource>();
    s.setClip(makeSilentClip("long", 10));
    s.play();
    world.step(0.1);
    audio.reset();
    world.step(0.1);
    // Stopping and destroying a source must both work after the system it was playing in has gone.
    s.stop();
    world.destroyNow(s.object());
}

TEST(AudioSystemTest, OutputHearsVoicesWithSourceOneShotAndMasterVolume) {
    World world;
    RecordingOutput::Log log;
    AudioSystem audio(world, std::make_unique<RecordingOutput>(log));
    audio.setMasterVolume(0.5f);
    AudioSource& s = world.createObject().addComponent<AudioSource>();
    s.setClip(makeSilentClip("theme", 0.5));
    s.setVolume(0.8f);
    s.setLoop(true);
    s.play();
    s.playOverlapping(makeSilentClip("hit", 0.1), 0.5f);
    // Guards the indexing below. The order is that of the calls: the looping theme, then the
    // one-shot.
    ASSERT_EQ(log.started.size(), 2u);
    // Source volume times master volume: 0.8 × 0.5 = 0.4.
    EXPECT_FLOAT_EQ(log.started[0].volume, 0.4f);
    EXPECT_TRUE(log.started[0].loop);
    EXPECT_EQ(log.started[0].clip->name, "theme");
    EXPECT_EQ(log.started[0].source, &s);
    // A one-shot multiplies in its own volume as well: 0.5 × 0.8 × 0.5 = 0.2. It does not take
    // over the source's loop setting.
    EXPECT_FLOAT_EQ(log.started[1].volume, 0.2f);
    EXPECT_FALSE(log.started[1].loop);

    world.step(0.05);
    audio.setMasterVolume(1);
    world.step(0.05);
    ASSERT_FALSE(log.volumes.empty());
    EXPECT_EQ(log.volumes.back().first, log.started[0].id);
    // After the master volume goes to 1 the theme is left with the source's 0.8, so a voice that
    // is already sounding is updated too.
    EXPECT_FLOAT_EQ(log.volumes.back().second, 0.8f);
    world.step(0.05);  // the one-shot ends at 0.1 s
    EXPECT_EQ(log.stopped, std::vector<VoiceId>{log.started[1].id});
    s.stop();
    EXPECT_EQ(log.stopped.back(), log.started[0].id);
    EXPECT_NEAR(log.time, 0.1, 1e-12);  // frames began at 0, 0.05 and 0.1 s
}

TEST(AudioSystemTest, MasterVolumeIsClamped) {
    World world;
    AudioSystem audio(world);
    // Values outside 0 to 1 go to the nearer end, and not-a-number becomes 0, which is silence.
    struct Case {
        float given, kept;
    } cases[] = {{0.3f, 0.3f}, {2, 1}, {-1, 0}, {std::nanf(""), 0}};
    for (const Case& c : cases) {
        audio.setMasterVolume(c.given);
        EXPECT_EQ(audio.masterVolume(), c.kept) << c.given;
    }
}

// A listener may stop the source and remove itself while the report is still going round. The
// second listener must still hear that start.
TEST(AudioSystemTest, ListenersMayStopSourcesAndRemoveThemselves) {
    World world;
    AudioSystem audio(world);
    AudioSource& s = world.createObject("Door").addComponent<AudioSource>();
    s.setClip(makeSilentClip("slam", 1));
    int calls = 0, later = 0;
    int id = 0;
    id = audio.addSoundStartListener([&](const AudioSource& src, const AudioClip&) {
        ++calls;
        // Listeners receive a const source, so the cast is needed to stop it from in here.
        const_cast<AudioSource&>(src).stop();  // a delayed start stopped as it begins
        audio.removeSoundStartListener(id);
    });
    audio.addSoundStartListener([&](const AudioSource&, const AudioClip&) { ++later; });
    // A delay is used so that the start, and with it the stop, happens inside a world step and not
    // inside this call.
    s.playAfter(0.1);
    for (int i = 0; i < 5; ++i) world.step(0.05);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_EQ(calls, 1);
    // The second start reaches only the listener that stayed.
    EXPECT_EQ(later, 2);
}

// Every sound that started is heard ending once, however it ends; a wait that never sounded and
// a looping clip that wraps end nothing.
TEST(AudioSystemTest, EndListenersHearEachStartedSoundEndOnce) {
    struct Case {
        const char* how;
        void (*end)(AudioSource&, World&);
        std::vector<std::string> ends;  // "FRAME CLIP", the world's frame count when it ends
    };
    // All actions happen after one step, so sounds cut short end at frame 0. A restarted beep
    // counts from frame 1 and, at 0.05 s or 3 frames, ends at frame 4. The 0.03 s shot also counts
    // from frame 1 and is over at frame 3. Restarting or changing the clip ends only the main
    // sound; the other actions end the one-shot as well.
    const Case cases[] = {
        {"ran out", [](AudioSource&, World&) {}, {"3 beep"}},
        {"stopped", [](AudioSource& s, World&) { s.stop(); }, {"0 beep", "0 shot"}},
        {"restarted", [](AudioSource& s, World&) { s.play(); }, {"0 beep", "3 shot", "4 beep"}},
        {"new clip", [](AudioSource& s, World&) { s.setClip(makeSilentClip("other", 1)); }, {"0 beep", "3 shot"}},
        {"disabled", [](AudioSource& s, World&) { s.object().setActive(false); }, {"0 beep", "0 shot"}},
        {"destroyed", [](AudioSource& s, World& w) { w.destroyNow(s.object()); }, {"0 beep", "0 shot"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        World world;
        AudioSystem audio(world);
        std::vector<std::string> ends;
        audio.addSoundEndListener([&](const AudioSource&, const AudioClip& clip) {
            ends.push_back(std::to_string(world.time().frameCount()) + " " + clip.name);
        });
        AudioSource& s = world.createObject("Speaker").addComponent<AudioSource>();
        s.setClip(makeSilentClip("beep", 0.05));
        s.play();
        // Its start lies 10 s away, so the `stop` near the end cancels a wait and must add nothing
        // to the list.
        AudioSource& waiting = world.createObject("Waiting").addComponent<AudioSource>();
        waiting.setClip(makeSilentClip("later", 1));
        waiting.playAfter(10);
        // At 0.02 s this loop wraps several times during the run, and none of the wraps may be
        // reported as an end.
        AudioSource& hum = world.createObject("Hum").addComponent<AudioSource>();
        hum.setClip(makeSilentClip("hum", 0.02));
        hum.setLoop(true);
        hum.play();
        world.step(1.0 / 60);
        // The first case plays no one-shot, so its list holds the beep alone.
        if (std::string(c.how) != "ran out") {
            s.playOverlapping(makeSilentClip("shot", 0.03));
            c.end(s, world);
        }
        for (int i = 0; i < 5; ++i) world.step(1.0 / 60);
        waiting.stop();
        EXPECT_EQ(ends, c.ends);
    }
}

}  // namespace
}  // namespace shadeon::test
