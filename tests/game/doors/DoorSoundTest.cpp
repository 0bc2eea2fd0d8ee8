// Door sounds: slot keys, delays, restarts and the preview; and the sounds the zones ask for.
#include <string>
#include <vector>

#include "ZoneFixture.h"
#include "audio/AudioSource.h"
#include "audio/AudioSystem.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "doors/DoorSound.h"

using namespace shadeon::game;

namespace doortest {
namespace {

using shadeon::Key;
using shadeon::makeSilentClip;

// Records the name and frame of each clip the audio system starts, then compares that record with
// what was asked for. The first group of tests calls Play and Preview on a lone sound component;
// the second puts the component on a zone's door and lets a visitor trigger the requests. The
// record grows through a whole test, so loops over cases clear it before each case. Frame numbers
// turn into delays at 60 frames a second.
struct Start {
    int64_t frame;
    std::string clip;
};

class DoorSoundTest : public ZoneTest {
protected:
    void SetUp() override {
        ZoneTest::SetUp();
        // The name is copied into the record, so an entry stays readable after its source or door
        // has been destroyed.
        audio.addSoundStartListener([this](const shadeon::AudioSource&, const shadeon::AudioClip& clip) {
            starts.push_back({world.time().frameCount(), clip.name});
        });
    }
    // Fills every slot with a silent clip named after it.
    static void fill(DoorSound& s) {
        s.OpeningClip = makeSilentClip("opening", 0.5);
        s.OpenedClip = makeSilentClip("opened", 0.2);
        s.ClosingClip = makeSilentClip("closing", 0.5);
        s.ClosedClip = makeSilentClip("closed", 0.2);
        s.LockedClip = makeSilentClip("locked", 0.3);
    }
    // The object stays inactive until setup has run, so the component builds its sources from the
    // clips, volumes and offsets given here. The sources exist on return, without a world step.
    DoorSound& sound(const std::function<void(DoorSound&)>& setup = fill) {
        shadeon::SceneObject& o = world.createObject("Door");
        o.setActive(false);
        DoorSound& s = o.addComponent<DoorSound>();
        setup(s);
        o.setActive(true);
        return s;
    }
    std::vector<std::string> clipsStarted() const {
        std::vector<std::string> out;
        for (const Start& s : starts) out.push_back(s.clip);
        return out;
    }
    int count(const std::string& clip) const {
        int n = 0;
        for (const Start& s : starts) n += s.clip == clip;
        return n;
    }
    // Returns null if the clip has not started. The pointer goes into the record and is invalid
    // once that is cleared or grows.
    const Start* first(const std::string& clip) const {
        for (const Start& s : starts)
            if (s.clip == clip) return &s;
        return nullptr;
    }

    shadeon::AudioSystem& audio = standard.audio();
    std::vector<Start> starts;
};

TEST_F(DoorSoundTest, FiveSourcesInSlotOrderWithTheirSettings) {
    DoorSound& s = sound([](DoorSound& d) {
        fill(d);
        d.ClosedVolume = 0.3f;
        d.ClosedPitch = 2;
    });
    const auto sources = s.object().getComponents<shadeon::AudioSource>();
    // The slot order is fixed by position, and the lines below index up to 4, so a wrong count has
    // to end the test here.
    ASSERT_EQ(sources.size(), 5u);
    const char* order[] = {"opening", "opened", "closing", "closed", "locked"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(sources[i]->clip()->name, order[i]);
    EXPECT_EQ(s.ClosedSource.get(), sources[3]);
    EXPECT_FLOAT_EQ(sources[3]->volume(), 0.3f);
    EXPECT_FLOAT_EQ(sources[3]->pitch(), 2);
}

TEST_F(DoorSoundTest, KeysAreComparedExactly) {
    DoorSound& s = sound();
    // Near misses in case, length and leading space, and an empty key, are ignored. Two frames
    // pass before the check so that a late start would show.
    for (const char* key : {"Opening", "OPENED", "open", " closing", "lock", ""}) s.Play(key);
    frames(2);
    EXPECT_TRUE(starts.empty());
    for (const char* key : {"opening", "opened", "closing", "closed", "locked"}) s.Play(key);
    frames(1);
    EXPECT_EQ(clipsStarted(), (std::vector<std::string>{"opening", "opened", "closing", "closed", "locked"}));
}

// The offset counts from the request, not from the end of the start sound: at 0 both begin
// together although the opening clip lasts half a second. An offset of 0.5 is 30 frames and 1 is
// 60, so 70 frames cover the longest wait.
TEST_F(DoorSoundTest, OffsetsPlaceTheEndSoundAfterTheStartSound) {
    struct Case {
        float openedOffset;
        int framesLater;
    } cases[] = {{0, 0}, {0.5f, 30}, {1, 60}};
    for (const Case& c : cases) {
        starts.clear();
        DoorSound& s = sound([&](DoorSound& d) {
            fill(d);
            d.OpenedOffset = c.openedOffset;
        });
        frames(1);
        s.Play("opening");
        s.Play("opened");
        frames(70);
        const Start* a = first("opening");
        const Start* b = first("opened");
        ASSERT_TRUE(a && b) << c.openedOffset;
        EXPECT_NEAR(b->frame - a->frame, c.framesLater, 1) << c.openedOffset;
        world.destroyNow(s.object());
    }
}

// The offset of 0.5 is 30 frames. The first request would sound at frame 30, but the second at
// frame 15 moves that to 45. The count is therefore still 0 at frame 35 and is 1 at frame 50.
TEST_F(DoorSoundTest, ARepeatedRequestRestartsTheSlot) {
    DoorSound& s = sound([](DoorSound& d) {
        fill(d);
        d.LockedOffset = 0.5f;
    });
    frames(1);
    s.Play("locked");
    frames(15);
    s.Play("locked");  // the wait starts over
    frames(20);
    EXPECT_EQ(count("locked"), 0);
    frames(15);
    EXPECT_EQ(count("locked"), 1);
}

TEST_F(DoorSoundTest, PreviewPlaysTheFirstMatchingPairAndRemovesItsSources) {
    auto shared = makeSilentClip("creak", 0.2);
    DoorSound& s = sound([&](DoorSound& d) {
        fill(d);
        d.OpeningClip = shared;
        d.ClosingClip = shared;  // shares the opening clip
        d.OpenedVolume = 0.25f;
        d.ClosedVolume = 0.75f;
    });
    frames(1);
    // The closing clip is looked up among the slots and found under Opening first. The second
    // source therefore plays the closed clip at the opened volume.
    s.Preview("Close");
    EXPECT_EQ(s.object().getComponents<shadeon::AudioSource>().size(), 7u);
    frames(1);
    ASSERT_TRUE(s._previewSourceTwo);
    EXPECT_FLOAT_EQ(s._previewSourceTwo->volume(), 0.25f);  // Opening matched first: the Opened settings
    EXPECT_EQ(clipsStarted(), (std::vector<std::string>{"creak", "closed"}));
    // Thirty frames are half a second, longer than either 0.2 second clip, so both preview sources
    // have ended and been removed.
    frames(30);
    EXPECT_EQ(s.object().getComponents<shadeon::AudioSource>().size(), 5u);

    starts.clear();
    s.Preview("Lock");
    frames(2);
    EXPECT_EQ(clipsStarted(), (std::vector<std::string>{"locked"}));  // only source one
}

// ---- sounds the zones ask for

class ZoneSoundTest : public DoorSoundTest {
protected:
    // Clips have to be filled in before they are handed to the sources, because these sources were
    // made while the slots were still empty.
    Assembly soundDoor(const std::string& zoneName, const std::function<void(DoorTrigger&)>& setupZone) {
        Assembly a = assembly(zoneName, setupZone);
        // Added to an active object, the sound makes its sources at once; they take the clips here.
        DoorSound& s = a.door->object().addComponent<DoorSound>();
        fill(s);
        s.OpeningSource->setClip(s.OpeningClip);
        s.OpenedSource->setClip(s.OpenedClip);
        s.ClosingSource->setClip(s.ClosingClip);
        s.ClosedSource->setClip(s.ClosedClip);
        s.LockedSource->setClip(s.LockedClip);
        return a;
    }
};

// The visitor fails the tag condition throughout, so the door does not move. Holding the button is
// what turns the failed attempt into a locked sound.
TEST_F(ZoneSoundTest, LockedWhileTheButtonIsHeldWithAFailingCondition) {
    shadeon::SceneObject& v = visitor();
    Assembly a = soundDoor("Move Trigger", [](DoorTrigger& z) {
        z.HasTag = true;
        z.PlayerTag = "Player";  // the visitor is untagged
        z.HasPressed = true;
        z.Character = "e";
    });
    moveTo(v, {0, 0, 0});
    steps(3);
    EXPECT_EQ(count("locked"), 0);  // button not held
    device.held = {Key::LeftCtrl};
    steps(5);
    // One step of slack is left for the first request after the button goes down.
    EXPECT_GE(count("locked"), 4);  // asked for again in every step
    EXPECT_FALSE(a.door->RotationPending);
    device.held.clear();
    const int sofar = count("locked");
    steps(5);
    EXPECT_EQ(count("locked"), sofar);
}

TEST_F(ZoneSoundTest, NoLockedSoundWhereTheZoneWouldNotAct) {
    struct Case {
        const char* zone;
        int timesRotated;
        std::string character;
    } cases[] = {
        {"Open Trigger", 1, "e"},  // open door: an open zone makes no request and stays silent
        {"Close Trigger", 0, "e"},
        {"Move Trigger", 0, ""},   // empty Character: the button condition is false
        {"Front Trigger", 0, "e"},
    };
    // Keys are held for all cases, so the silence cannot come from a button that is not pressed.
    device.held = {Key::LeftCtrl, Key::Space};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        starts.clear();
        shadeon::SceneObject& v = visitor();
        Assembly a = soundDoor(c.zone, [&](DoorTrigger& z) {
            z.HasTag = true;
            z.PlayerTag = "Player";
            z.HasPressed = true;
            z.Character = c.character;
        });
        // A count of 1 makes the door open and 0 makes it closed, which leaves the open and close
        // zones here with nothing to do.
        a.door->TimesRotated = c.timesRotated;
        moveTo(v, {0, 0, 0});
        steps(5);
        EXPECT_EQ(count("locked"), 0);
        world.destroyNow(*a.root);
        world.destroyNow(v);
        steps(1);
    }
}

// The zone asks for both sounds as the move starts, so the end clip is on record while the door is
// still turning. The exact list also shows that the second step does not ask again.
TEST_F(ZoneSoundTest, StartAndEndSoundsByZoneKind) {
    struct Case {
        const char* zone;
        int timesRotated;
        const char* start;
        const char* end;
    } cases[] = {
        {"Move Trigger", 0, "opening", "opened"},
        {"Move Trigger", 1, "opening", "opened"},  // also when the move closes the door
        {"Open Trigger", 0, "opening", "opened"},
        {"Close Trigger", 1, "closing", "closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.timesRotated));
        starts.clear();
        shadeon::SceneObject& v = visitor();
        Assembly a = soundDoor(c.zone, [](DoorTrigger&) {});
        a.door->TimesRotated = c.timesRotated;
        moveTo(v, {0, 0, 0});
        steps(2);
        ASSERT_TRUE(a.door->RotationPending);
        EXPECT_EQ(clipsStarted(), (std::vector<std::string>{c.start, c.end}));
        world.destroyNow(*a.root);
        world.destroyNow(v);
        steps(1);
    }
}

}  // namespace
}  // namespace doortest
