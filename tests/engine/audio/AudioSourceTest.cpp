/*
 * Steps a world in frames of 1/60 s and checks where playback stands and when sounds start and
 * end. A sound played before frame 0 has run for n/60 s once frame n has begun; one played between
 * frames counts from the start of the next frame. Expected positions follow from that rule,
 * multiplied by pitch. Tests set the clip and pitch first, then play, then step. The fixture's
 * `starts` log shows the frame of each start, while tests that run a table of cases build a new
 * world per case so that frame numbers begin again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AudioFixture.h"

namespace shadeon::test {
namespace {

using AudioSourceTest = AudioFixture;

// The last playing frame is the last one that begins before the clip is used up. At pitch 2, frame
// 14 stands at 28/60 = 0.467 s of the clip, and frame 15 reaches 0.5 s and ends it.
TEST_F(AudioSourceTest, NonLoopingPlaybackEndsAtTheClipLengthScaledByPitch) {
    struct Case {
        float pitch;
        int64_t lastPlayingFrame;  // a 0.5 s clip played before frame 0, at 60 frames a second
    } cases[] = {
        {1.0f, 29},  // ends at the start of frame 30 (0.5 s)
        {2.0f, 14},
        {0.5f, 59},
        {100.0f, 2},  // capped at kMaxPitch: 10 × 1/60 s a frame passes 0.5 s at frame 3
    };
    for (const Case& c : cases) {
        World w;
        AudioSystem system(w);
        AudioSource& s = w.createObject().addComponent<AudioSource>();
        s.setClip(clip("tick", 0.5));
        s.setPitch(c.pitch);
        s.play();
        const int64_t last = c.lastPlayingFrame;
        while (w.time().frameCount() < last) w.step(kFrame);
        EXPECT_TRUE(s.isPlaying()) << c.pitch;
        // Uses the effective pitch, not the one given, because the last case asks for 100 and gets
        // 10.
        EXPECT_NEAR(s.position(), last * kFrame * s.effectivePitch(), 1e-9) << c.pitch;
        w.step(kFrame);
        EXPECT_FALSE(s.isPlaying()) << c.pitch;
        // A finished source reports position 0, not the clip's end.
        EXPECT_EQ(s.position(), 0) << c.pitch;
    }
}

// Zero, negative and not-a-number pitches all become the minimum, so playback still moves and
// comes to an end. At 0.01 the 0.02 s clip takes 2 s, which is 120 frames.
TEST_F(AudioSourceTest, PitchAtOrBelowZeroPlaysAtTheMinimumAndStillEnds) {
    for (float pitch : {0.0f, -1.0f, std::nanf("")}) {
        AudioSource& s = speaker();
        s.setClip(clip("drone", 0.02));
        s.setPitch(pitch);
        EXPECT_EQ(s.effectivePitch(), AudioSource::kMinPitch);
        s.play();  // between frames: counts from the start of the next frame
        // The world is shared by the three passes, so frames are counted from wherever the
        // previous pass stopped: 0 at first, then 121.
        const int64_t from = world.time().frameCount() + 1;
        runThrough(from + 60);  // 1 s at pitch 0.01 moves 0.01 s of the clip
        EXPECT_TRUE(s.isPlaying());
        EXPECT_NEAR(s.position(), 0.01, 1e-6);
        runThrough(from + 120);
        EXPECT_FALSE(s.isPlaying()) << pitch;
    }
}

TEST_F(AudioSourceTest, LoopingPlaybackWrapsAndStartsOnlyOnce) {
    AudioSource& s = speaker();
    s.setClip(clip("hum", 0.5));
    s.setLoop(true);
    s.play();
    runThrough(45);  // 0.75 s
    EXPECT_TRUE(s.isPlaying());
    // 0.75 s into a 0.5 s loop is 0.25 s into the second round.
    EXPECT_NEAR(s.position(), 0.25, 1e-9);
    runThrough(150);  // 2.5 s: exactly at the wrap
    EXPECT_NEAR(s.position(), 0.0, 1e-9);
    // Five rounds have passed by 2.5 s, yet only the call to `play` was reported as a start.
    EXPECT_EQ(starts, (std::vector<std::string>{"-1 Speaker hum"}));
}

// A clip of length 0 can never use up any time by wrapping, so looping is given up and the source
// stops.
TEST_F(AudioSourceTest, LoopingClipWithoutLengthEndsInsteadOfSpinning) {
    AudioSource& s = speaker();
    s.setClip(clip("empty", 0));
    s.setLoop(true);
    s.play();
    runThrough(1);
    EXPECT_FALSE(s.isPlaying());
}

// With a time scale of 0 game time stands still, but both playback and the delay before a start go
// on.
TEST_F(AudioSourceTest, PlaybackRunsOnTheUnscaledClockWhenGameTimeStops) {
    world.time().setScale(0);
    AudioSource& s = speaker();
    s.setClip(clip("sting", 0.5));
    s.play();
    AudioSource& late = speaker("Late");
    late.setClip(clip("knock", 0.1));
    late.playAfter(0.25);
    runThrough(15);
    EXPECT_NEAR(s.position(), 0.25, 1e-9);
    EXPECT_TRUE(late.isPlaying());
    // 0.25 s is 15 frames, so the wait ended on schedule despite the stopped game clock.
    EXPECT_EQ(starts.back(), "15 Late knock");
    runThrough(30);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(world.time().gameTime(), 0);
}

// A delayed start happens in the first frame that begins at or after the due time, and playback
// then skips ahead by the amount it is late. For 0.26 s the due time is 15.6 frames, so frame 16
// starts it 0.0067 s into the clip, or twice that at pitch 2. The delay itself is not scaled by
// pitch. Sample counts are divided by the clip's frequency: 11025 is 0.25 s at 44100 Hz and 0.5 s
// at 22050 Hz.
TEST_F(AudioSourceTest, DelayedStartWaitsThenStartsWhereItWouldBe) {
    struct Case {
        const char* name;
        int frequency;
        float pitch;
        void (*start)(AudioSource&);
        int64_t startFrame;
        double positionAtStart;  // how far past the due time the frame began, × pitch
    } cases[] = {
        {"seconds", 44100, 1, [](AudioSource& s) { s.playAfter(0.25); }, 15, 0},
        {"uneven seconds", 44100, 1, [](AudioSource& s) { s.playAfter(0.26); }, 16, 16.0 / 60 - 0.26},
        {"uneven at pitch 2", 44100, 2, [](AudioSource& s) { s.playAfter(0.26); }, 16, 2 * (16.0 / 60 - 0.26)},
        {"samples at 44100 Hz", 44100, 1, [](AudioSource& s) { s.playAfterSamples(11025); }, 15, 0},
        {"samples at 22050 Hz", 22050, 1, [](AudioSource& s) { s.playAfterSamples(11025); }, 30, 0},
        {"no delay", 44100, 1, [](AudioSource& s) { s.playAfter(0); }, -1, 0},
        {"no samples", 44100, 1, [](AudioSource& s) { s.playAfterSamples(0); }, -1, 0},
    };
    for (const Case& c : cases) {
        World w;
        AudioSystem system(w);
        std::vector<int64_t> startFrames;
        system.addSoundStartListener([&](const AudioSource&, const AudioClip&) { startFrames.push_back(w.time().frameCount()); });
        AudioSource& s = w.createObject().addComponent<AudioSource>();
        s.setClip(clip("creak", 1, c.frequency));
        s.setPitch(c.pitch);
        c.start(s);
        EXPECT_TRUE(s.isPlaying()) << c.name;  // waiting counts as playing
        while (w.time().frameCount() < c.startFrame - 1) w.step(kFrame);
        // The cases without delay have already started inside the call, at frame count -1, so
        // there is no wait to check.
        if (c.startFrame > 0) {
            EXPECT_TRUE(startFrames.empty()) << c.name;
            EXPECT_EQ(s.position(), 0) << c.name;
            w.step(kFrame);
        }
        EXPECT_EQ(startFrames, std::vector<int64_t>{c.startFrame}) << c.name;
        EXPECT_NEAR(s.position(), c.positionAtStart, 1e-9) << c.name;
        // Runs on a little to show that the start is not reported a second time.
        for (int i = 0; i < 5; ++i) w.step(kFrame);
        EXPECT_EQ(startFrames.size(), 1u) << c.name << ": one start per call";
    }
}

TEST_F(AudioSourceTest, DelayedStartAfterALongFrameStaysInsideTheClip) {
    // Due 0.1 s in, first seen by a frame that begins at 1 s: 0.9 s past the due time.
    for (bool loop : {true, false}) {
        World w;
        AudioSystem system(w);
        AudioSource& s = w.createObject().addComponent<AudioSource>();
        // Being 0.9 s late exceeds the 0.25 s clip. A loop wraps to 0.9 - 3 × 0.25 = 0.15, while a
        // single playback is held at the end, 0.25, and finishes on the next frame.
        s.setClip(clip("tick", 0.25));
        s.setLoop(loop);
        s.playAfter(0.1);
        w.step(1.0);
        w.step(kFrame);  // the start of this frame finds the start due
        ASSERT_TRUE(s.isPlaying());
        EXPECT_NEAR(s.position(), loop ? 0.15 : 0.25, 1e-9);
        w.step(kFrame);
        EXPECT_EQ(s.isPlaying(), loop);
    }
}

TEST_F(AudioSourceTest, RepeatedPlayRestartsFromTheBeginningWithANewStart) {
    AudioSource& s = speaker();
    s.setClip(clip("step", 1));
    s.play();
    runThrough(30);
    EXPECT_NEAR(s.position(), 0.5, 1e-9);
    s.play();  // after frame 30: counts from frame 31
    EXPECT_EQ(s.position(), 0);
    runThrough(46);
    // 46 - 31 = 15 frames, or 0.25 s, since the restart. The one-second clip therefore ends at
    // frame 91, not 60.
    EXPECT_NEAR(s.position(), 0.25, 1e-9);
    runThrough(90);
    EXPECT_TRUE(s.isPlaying());
    runThrough(91);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(starts, (std::vector<std::string>{"-1 Speaker step", "30 Speaker step"}));

    // A play during a delay starts at once and drops the delayed start.
    s.playAfter(0.5);
    s.play();
    // Goes well past the dropped start, which would have been due about 30 frames after the call.
    runThrough(200);
    EXPECT_EQ(starts.size(), 3u);
}

// One-shots run beside the main playback with their own timing. `position` follows the main
// playback alone, while `isPlaying` is true as long as anything sounds.
TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainPlayback) {
    AudioSource& s = speaker();
    s.setClip(clip("music", 1));
    s.play();
    const AudioClipPtr shot = clip("shot", 0.2);
    s.playOverlapping(shot);
    runThrough(6);
    s.playOverlapping(shot, 0.5f);
    runThrough(11);
    EXPECT_NEAR(s.position(), 11.0 / 60, 1e-9) << "one-shots leave the main playback alone";
    EXPECT_EQ(starts, (std::vector<std::string>{"-1 Speaker music", "-1 Speaker shot", "6 Speaker shot"}));

    s.stop();
    EXPECT_FALSE(s.isPlaying());

    // One-shots alone keep a source playing until the last one ends. Called after frame 11,
    // the shot counts from frame 12 and ends at frame 24; the shell from frame 19 to 25.
    AudioSource& gun = speaker("Gun");
    gun.playOverlapping(shot);
    runThrough(18);
    gun.playOverlapping(clip("shell", 0.1));
    runThrough(24);
    EXPECT_TRUE(gun.isPlaying());
    runThrough(25);
    EXPECT_FALSE(gun.isPlaying());
    // This source had no main playback, so its position stays 0 while one-shots run.
    EXPECT_EQ(gun.position(), 0);
}

// The beep sounds at once and is in the log, but the alarm is still waiting when `stop` comes, so
// no start of it may appear even after its due time at frame 30.
TEST_F(AudioSourceTest, StopEndsMainPlaybackOneShotsAndWaitingStarts) {
    AudioSource& s = speaker();
    s.setClip(clip("alarm", 2));
    s.playOverlapping(clip("beep", 2));
    s.playAfter(0.5);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    runThrough(60);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(starts, (std::vector<std::string>{"-1 Speaker beep"}));
}

TEST_F(AudioSourceTest, DisabledSourceStopsIgnoresPlayAndPlaysOnEnable) {
    AudioSource& s = speaker();
    s.setClip(clip("radio", 5));
    s.play();
    s.playAfter(1);
    s.playOverlapping(clip("static", 5));
    runThrough(10);
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    s.playOverlapping(clip("static", 5));
    EXPECT_FALSE(s.isPlaying());
    // Passes the one-second delay and shows that neither the waiting start nor the calls made
    // while disabled come back.
    runThrough(120);
    EXPECT_EQ(starts.size(), 2u);  // the delayed radio never started

    s.setPlayOnEnable(true);
    s.setEnabled(true);
    EXPECT_TRUE(s.isPlaying());
    // Deactivating the object silences the source just as disabling the component does, and
    // reactivating it triggers play-on-enable again. Both restarts carry 120 because no frame runs
    // between them.
    s.object().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.object().setActive(true);
    EXPECT_EQ(starts, (std::vector<std::string>{"-1 Speaker radio", "-1 Speaker static", "120 Speaker radio",
                                                "120 Speaker radio"}));
}

// Calls without a clip do nothing and leave the source not playing.
TEST_F(AudioSourceTest, SourceWithoutClipOrSystemDoesNotBreak) {
    AudioSource& s = speaker();
    s.play();
    s.playAfter(1);
    s.playAfterSamples(100);
    s.playOverlapping(nullptr);
    EXPECT_FALSE(s.isPlaying());

    World bare;  // no audio system: state is kept, nothing advances
    AudioSource& lone = bare.createObject().addComponent<AudioSource>();
    lone.setClip(clip("x", 0.1));
    lone.play();
    for (int i = 0; i < 30; ++i) bare.step(kFrame);
    // 30 frames are far longer than the 0.1 s clip, but only the audio system moves playback on,
    // so the source still counts as playing at position 0.
    EXPECT_TRUE(lone.isPlaying());
    EXPECT_EQ(lone.position(), 0);
}

// The clip loops, so it would not end by itself; the count can drop to 0 only because the source
// was destroyed.
TEST_F(AudioSourceTest, DestroyedSourceLeavesTheSystem) {
    AudioSource& s = speaker();
    s.setClip(clip("loop", 1));
    s.setLoop(true);
    s.play();
    runThrough(2);
    EXPECT_EQ(audio.activeSourceCount(), 1u);
    world.destroyNow(s.object());
    runThrough(4);
    EXPECT_EQ(audio.activeSourceCount(), 0u);
}

}  // namespace
}  // namespace shadeon::test
