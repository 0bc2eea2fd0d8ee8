#pragma once
// A world with an audio system, a speaker object and a record of sound starts by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/Audio.h"
#include "core/World.h"

namespace shadeon::test {

class AudioFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    AudioFixture() {
        audio.addSoundStartListener([this](const AudioSource& s, const AudioClip& c) {
            starts.push_back(std::to_string(world.time().frameCount()) + " " + s.object().name() + " " + c.name);
        });
    }

    AudioSource& speaker(const char* name = "Speaker") { return world.createObject(name).addComponent<AudioSource>(); }
    static AudioClipPtr clip(const char* name, double length, int frequency = 44100) {
        return makeSilentClip(name, length, frequency);
    }
    // Steps frames of 1/60 s until frame `frame` (0-based) has run; its playbacks then stand at
    // that frame's start time, frame / 60 s after a call made before frame 0.
    void runThrough(int64_t frame) {
        while (world.time().frameCount() < frame) world.step(kFrame);
    }

    World world;
    AudioSystem audio{world};
    std::vector<std::string> starts;  // "FRAME OBJECT CLIP"; frame -1 before the first step
};

}  // namespace shadeon::test
