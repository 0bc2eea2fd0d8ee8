/*
 * Writes small sound files into a temporary content root, loads them by bare name and checks the
 * decoded clip or the error text. WAV files are built byte by byte, so samples can be compared
 * exactly, while Ogg Vorbis is lossy and gets a tolerance. The loader remembers files it has read
 * and makes silent clips for names without one, but keeps nothing of a failed load. Each test has
 * its own folder and loader, so counts and remembered clips start empty.
 */
#include <gtest/gtest.h>

#include "SoundFileWriter.h"
#include "audio/AudioClipLoader.h"

namespace shadeon::test {
namespace {

namespace fs = std::filesystem;

class AudioClipLoaderTest : public ::testing::Test {
protected:
    void put(const std::string& file, const std::string& bytes) { writeFile(root / "assets/sounds" / file, bytes); }
    // The loader's error message for `name`, "" when it loads.
    std::string problem(const std::string& name) {
        // Only `AudioFileError` is turned into text. Any other exception escapes and fails the
        // test.
        try {
            loader.load(root.string(), name);
            return "";
        } catch (const AudioFileError& e) {
            return e.what();
        }
    }

    const TempDir tmp{"audio"};
    const fs::path root = soundContentRoot(tmp);
    AudioClipLoader loader;
};

TEST_F(AudioClipLoaderTest, ReadsWavSampleFormats) {
    // 16-bit samples are divided by 32768, so 16384 gives 0.5 and -32768 exactly -1, while the
    // largest value, 32767, stays just below 1.
    put("pcm16.wav", wavBytes(1, 1, 22050, 16, pcm16({0, 16384, -32768, 32767})));
    // 8-bit samples are unsigned with their zero at 128: 0xC0 is 192, and (192 - 128) / 128 = 0.5.
    // The explicit length of 4 keeps the zero byte from ending the string.
    put("pcm8.wav", wavBytes(1, 2, 8000, 8, std::string("\x80\xC0\x00\xFF", 4)));
    put("float.wav", wavBytes(3, 1, 48000, 32, float32({0.25f, -0.5f, 1.0f})));
    struct Case {
        const char* name;
        int frequency, channels;
        std::vector<float> samples;
    } cases[] = {
        {"pcm16", 22050, 1, {0.0f, 0.5f, -1.0f, 32767.0f / 32768}},
        {"pcm8", 8000, 2, {0.0f, 0.5f, -1.0f, 127.0f / 128}},
        {"float", 48000, 1, {0.25f, -0.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        AudioClipPtr clip = loader.load(root.string(), c.name);
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(clip->name, c.name);
        EXPECT_EQ(clip->frequency, c.frequency) << c.name;
        EXPECT_EQ(clip->channels, c.channels) << c.name;
        // Exact comparison works because each expected value can be represented exactly as a
        // float.
        EXPECT_EQ(clip->samples, c.samples) << c.name;
        // `samples` holds the channels together, so the length counts frames: the 8-bit file has 4
        // samples in 2 channels, which is 2 frames, or 0.00025 s at 8000 Hz.
        EXPECT_DOUBLE_EQ(clip->length, static_cast<double>(c.samples.size() / c.channels) / c.frequency) << c.name;
    }
}

TEST_F(AudioClipLoaderTest, ReadsOggVorbis) {
    // 11025 frames at 22050 Hz last half a second.
    put("tone.ogg", oggTone(22050, 11025));
    AudioClipPtr clip = loader.load(root.string(), "tone");
    EXPECT_EQ(clip->frequency, 22050);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->frameCount(), 11025u);
    EXPECT_NEAR(clip->length, 0.5, 1e-9);
    float peak = 0;
    for (float v : clip->samples) peak = std::max(peak, std::fabs(v));
    // The encoder does not keep samples exactly, so only the loudest one is checked, within 0.1 of
    // 0.5.
    EXPECT_NEAR(peak, 0.5f, 0.1f);
}

TEST_F(AudioClipLoaderTest, LoadsAFileOnceAndStandsInForMissingOnes) {
    put("door.wav", wavBytes(1, 1, 44100, 16, pcm16({1, 2})));
    AudioClipPtr a = loader.load(root.string(), "door");
    // Compares pointers: the second load must return the same clip, not an equal one.
    EXPECT_EQ(loader.load(root.string(), "door"), a);
    EXPECT_EQ(loader.filesLoaded(), 1u);

    // With no file to read, the declared values describe the silent clip that stands in.
    AudioClip declared;
    declared.name = "missing";
    declared.length = 2.5;
    declared.frequency = 11025;
    AudioClipPtr silent = loader.load(root.string(), declared);
    EXPECT_EQ(silent->name, "missing");
    EXPECT_EQ(silent->length, 2.5);
    EXPECT_EQ(silent->frequency, 11025);
    EXPECT_TRUE(silent->samples.empty());
    // The earlier 2.5 s declaration is not remembered under the name; a load without a declaration
    // gets the default of one second.
    EXPECT_EQ(loader.load(root.string(), "missing")->length, 1.0) << "a name without a file takes each declaration";
    EXPECT_EQ(loader.filesLoaded(), 1u);
}

TEST_F(AudioClipLoaderTest, BadFilesAreErrorsNamingTheFile) {
    // Four 16-bit samples, 8 bytes in all; the cases below cut this data or describe it wrongly.
    const std::string good = pcm16({1, 2, 3, 4});
    put("short.wav", "RIFF");
    put("text.wav", "RIFF\x10\0\0\0JUNKJUNKJUNKJUNK");
    // The last argument makes the header claim 4000 data bytes while only 8 follow.
    put("cut.wav", wavBytes(1, 1, 44100, 16, good, 4000));
    // Two channels of 16 bits make 4-byte frames, and 6 bytes are one and a half of them.
    put("odd.wav", wavBytes(1, 2, 44100, 16, good.substr(0, 6)));
    // 6 bytes are two whole 24-bit mono frames, so the sample size is the only thing left to
    // refuse.
    put("deep.wav", wavBytes(1, 1, 44100, 24, good.substr(0, 6)));
    put("norate.wav", wavBytes(1, 1, 0, 16, good));
    put("nodata.wav", wavBytes(1, 1, 44100, 16, good).substr(0, 48));
    put("noise.ogg", "OggS but not really a vorbis stream");
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"short", "assets/sounds/short.wav: not a WAV file"},
        {"text", "assets/sounds/text.wav: not a WAV file"},
        {"cut", "assets/sounds/cut.wav: truncated data: 4000 bytes declared, 8 present"},
        {"odd", "assets/sounds/odd.wav: data chunk of 6 bytes is not a whole number of 4-byte frames"},
        {"deep", "assets/sounds/deep.wav: unsupported sample size of 24 bits"},
        {"norate", "assets/sounds/norate.wav: bad sample rate 0"},
        {"nodata", "assets/sounds/nodata.wav: no data chunk"},
        {"noise", "assets/sounds/noise.ogg: not an Ogg Vorbis file"},
        {"../escape", "bad clip name"},
    };
    // No file is written for "../escape": the name itself is refused.
    for (const Case& c : cases) EXPECT_NE(problem(c.name).find(c.message), std::string::npos) << problem(c.name);

    put("cutogg.ogg", oggTone(22050, 4096).substr(0, 30));
    // Only the file name is required here; the reason that follows it is left open.
    EXPECT_NE(problem("cutogg").find("assets/sounds/cutogg.ogg: "), std::string::npos) << problem("cutogg");

    // Nothing is kept of a failure: a repaired file loads.
    put("cut.wav", wavBytes(1, 1, 44100, 16, good));
    EXPECT_EQ(problem("cut"), "");
    // Loading again after the repair gives the 4 real frames, so the earlier error was not stored
    // under the name.
    EXPECT_EQ(loader.load(root.string(), "cut")->frameCount(), 4u);
}

// `loadFile` takes a full path and no content root, so its message repeats that path instead of
// one relative to assets/sounds.
TEST_F(AudioClipLoaderTest, LoadFileNamesThePathGiven) {
    const fs::path path = root / "loose.wav";
    writeFile(path, "nope");
    try {
        AudioClipLoader::loadFile(path.string(), "loose");
        // Without this line a load that wrongly succeeds would let the test pass.
        FAIL() << "expected an error";
    } catch (const AudioFileError& e) {
        EXPECT_EQ(std::string(e.what()), path.string() + ": not a WAV file (no RIFF/WAVE header)");
    }
}

}  // namespace
}  // namespace shadeon::test
