/*
 * Loads scene text whose components hold audio clips and checks which clips they end up with, or
 * which message refuses the scene. Sound files are written into a temporary content root before
 * loading, because clips are resolved while the scene loads. A real file beats the values declared
 * beside its name, and a clip without a file keeps the declared or default ones. Both the engine's
 * own audio source and a small script with a clip list go through the same path.
 */
#include <gtest/gtest.h>

#include "SceneText.h"
#include "SoundFileWriter.h"
#include "audio/Audio.h"
#include "core/Behaviour.h"
#include "core/ClassRegistry.h"
#include "core/SceneDescription.h"
#include "core/SceneManager.h"
#include "core/World.h"

namespace shadeon::test {
namespace {

// A script with a list of clips, as footstep or scream sets are written.
class ClipSet : public Behaviour {
public:
    std::vector<AudioClipPtr> clips;
    AudioClipPtr single;
    // The strings given here are the type name and keys used in the scene text below, so a rename
    // has to be made in both places.
    static void describe(ClassBuilder<ClipSet>& c) {
        c.name("ClipSet").base<Behaviour>().field("clips", &ClipSet::clips).field("single", &ClipSet::single);
    }
};

class AudioClipDataTest : public ::testing::Test {
protected:
    AudioClipDataTest() {
        registerAudioClasses();
        registerClass<ClipSet>();
        // Must come before any load, since clip names are looked up in assets/sounds under this
        // root.
        world.scenes().setContentRoot(root.string());
    }
    // The refusal message of scene text, "" when it loads.
    std::string load(const std::string& text) { return sceneRefusal(world, text); }
    template <class T>
    T& get(const char* path) {
        return componentAt<T>(world, path);
    }

    // Declaration order matters: `root` is built from `tmp`, and `audio` takes `world`.
    // Destruction runs in reverse, so the audio system goes before its world.
    const TempDir tmp{"audio"};
    const std::filesystem::path root = soundContentRoot(tmp);
    World world;
    AudioSystem audio{world};
};

TEST_F(AudioClipDataTest, ClipsAreNamesOrDeclarationsAndFilesWin) {
    // 4000 mono samples at 8000 Hz give the 0.5 s expected below.
    writeFile(root / "assets/sounds/door_open.wav", wavBytes(1, 1, 8000, 16, pcm16(std::vector<std::int16_t>(4000))));
    // The list mixes the accepted forms: a bare name, a declaration without a file, a declaration
    // whose file exists, and null. The length of 9 given for "door_open" must lose to the file's
    // 0.5.
    ASSERT_EQ(load(R"({"objects": [
        {"name": "Door", "components": [{"type": "AudioSource", "fields": {
            "clip": "door_open", "volume": 0.5, "pitch": 1.5, "loop": true, "playOnEnable": true}}]},
        {"name": "Set", "components": [{"type": "ClipSet", "fields": {
            "clips": ["scream", {"name": "step", "length": 0.25, "frequency": 22050, "channels": 2},
                      {"name": "door_open", "length": 9}, null],
            "single": null}}]}]})"),
              "");
    AudioSource& door = get<AudioSource>("Door");
    ASSERT_TRUE(door.clip());
    EXPECT_EQ(door.clip()->frequency, 8000);
    EXPECT_DOUBLE_EQ(door.clip()->length, 0.5);
    EXPECT_EQ(door.volume(), 0.5f);
    EXPECT_EQ(door.pitch(), 1.5f);
    EXPECT_TRUE(door.loop());
    EXPECT_TRUE(door.isPlaying()) << "played on enable";

    const auto& clips = get<ClipSet>("Set").clips;
    ASSERT_EQ(clips.size(), 4u);
    EXPECT_EQ(clips[0]->name, "scream");
    // A bare name with no file behind it gets a length of one second.
    EXPECT_EQ(clips[0]->length, 1.0);
    EXPECT_EQ(clips[1]->length, 0.25);
    EXPECT_EQ(clips[1]->frequency, 22050);
    EXPECT_EQ(clips[1]->channels, 2);
    EXPECT_EQ(clips[2], door.clip()) << "a file is read once and shared";
    // Null keeps its place in the list as an empty pointer, so later indices do not shift.
    EXPECT_EQ(clips[3], nullptr);
    // Three entries use names, and the door uses one again, but only "door_open" has a file; clips
    // without one are not counted.
    EXPECT_EQ(audio.clips().filesLoaded(), 1u);

    // Copies share the clip.
    SceneObject& copy = world.instantiate(door.object());
    EXPECT_EQ(copy.getComponent<AudioSource>()->clip(), door.clip());
}

TEST_F(AudioClipDataTest, BadClipDataIsRefusedNamingTheField) {
    // The length of 12 is given because the text contains zero bytes, at which a plain C string
    // would end. The result is a complete RIFF/WAVE header with no chunks after it, hence the
    // complaint about the fmt chunk.
    writeFile(root / "assets/sounds/broken.wav", std::string("RIFF\x04\0\0\0WAVE", 12));
    // The clip is pasted in as raw JSON, so cases that mean a name must bring their own quotes.
    const auto scene = [](const std::string& clip) {
        return R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "fields": {"clip": )" + clip +
               "}}]}]}";
    };
    struct Case {
        const char* clip;
        const char* message;
    } cases[] = {
        {"3", R"(field "clip": expected a clip name, a clip object or null, got 3)"},
        {R"({"length": 2})", R"(field "clip": a clip object needs a "name")"},
        {R"({"name": "a", "volume": 2})", R"(field "clip.volume": unknown key "volume")"},
        {R"({"name": "a", "length": -1})", R"(field "clip.length": expected a length in seconds >= 0, got -1)"},
        {R"({"name": "a", "frequency": 0})", R"(field "clip.frequency": expected a whole frequency)"},
        {R"({"name": "a", "channels": 1.5})", R"(field "clip.channels": expected a channel count)"},
        {R"("../../etc/passwd")", R"(field "clip": bad clip name "../../etc/passwd")"},
        {R"("broken")", R"(field "clip": assets/sounds/broken.wav: no fmt chunk)"},
    };
    for (const Case& c : cases) {
        const std::string message = load(scene(c.clip));
        // The message is checked in two parts: first where the fault lies (scene, object,
        // component), then the field and reason for this case.
        EXPECT_NE(message.find(R"(scenes/T.json: object "Speaker": component AudioSource: )"), std::string::npos)
            << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace shadeon::test
