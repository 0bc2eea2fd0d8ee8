// RUNskill and skillCD: five seconds of sprint on the class-wide limits, and the cooldown display.
#include "FxFixture.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "horror/RUNskill.h"
#include "horror/skillCD.h"
#include "player/M_CharacterMotorSettings.h"
#include "player/O_CharacterMotor.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

using namespace shadeon::game;

namespace horrortest {
namespace {

using Limits = KONGZHI::CharacterMotorMovement;

// Runs the sprint and cooldown scripts frame by frame and checks their state around the frame
// where a timer runs out. The sprint tests read the static speed limits through expectLimits; the
// cooldown tests press BtnEvent and read the text, fill and flag. Frame times are binary
// fractions, 1/4 s or 1/64 s, so the timers reach 0 exactly and the frame counts are exact too.
class SprintSkillTest : public FxTest {};

void expectLimits(float speed) {
    EXPECT_EQ(Limits::maxForwardSpeed, speed);
    EXPECT_EQ(Limits::maxSidewaysSpeed, speed);
    EXPECT_EQ(Limits::maxBackwardsSpeed, speed);
}

TEST_F(SprintSkillTest, SprintRaisesTheClassWideLimitsForFiveSecondsThenEndsOnItsObject) {
    O_CharacterMotor plain;  // the hub-driven player's motor keeps its own limits
    RUNskill& run = make<RUNskill>("SkillRun");
    // The script switches off its own object when the sprint ends, which also stops its frames.
    // With another object here it would sprint again, as the next test shows.
    run.skill = &run.object();
    Ref<SceneObject> running = object("Running", false);
    run.running = running;
    expectLimits(3);

    frames(1);
    expectLimits(6);
    EXPECT_EQ(run.runskill, 6);
    EXPECT_TRUE(running->activeSelf());
    frames(19);  // 20 frames of 0.25 s: exactly 5 s, not yet below 0
    expectLimits(6);
    EXPECT_TRUE(run.object().activeSelf());
    frames(1);
    expectLimits(3);
    EXPECT_EQ(run.runskill, 3);
    EXPECT_EQ(run.timeLeft(), 5);
    EXPECT_FALSE(run.object().activeSelf());
    EXPECT_FALSE(running->activeSelf());
    EXPECT_EQ(plain.movement.maxForwardSpeed, 10);

    // Switched on again (the skill button), a new five seconds.
    run.object().setActive(true);
    // The timer went back to 5 when the last sprint ended, so it again takes 20 frames to reach 0
    // and one more to end.
    frames(20);
    expectLimits(6);
    frames(1);
    expectLimits(3);
    EXPECT_FALSE(run.object().activeSelf());
}

TEST_F(SprintSkillTest, SprintOnAnObjectItDoesNotSwitchOffKeepsGoing) {
    RUNskill& run = make<RUNskill>("Player");
    Ref<SceneObject> skill = object("Skill", false);
    run.skill = skill;
    frames(21);
    expectLimits(3);  // the 5 s ran out ...
    EXPECT_FALSE(skill->activeSelf());
    frames(1);
    expectLimits(6);  // ... and the next frame sprints again
    EXPECT_TRUE(skill->activeSelf());
}

// Gives a 2 s cooldown an image and a text on objects that start switched off, so a press has to
// show them.
class CooldownTest : public FxTest {
protected:
    void SetUp() override {
        FxTest::SetUp();
        cd = &make<skillCD>("Skill");
        SceneObject& overlay = *object("Overlay", false);
        image = &overlay.addComponent<shadeon::UiImage>();
        image->setFillAmount(0);
        SceneObject& seconds = *object("Seconds", false);
        text = &seconds.addComponent<shadeon::UiText>();
        cd->image = image;
        cd->text = text;
        cd->timeCD = 2;
        // One frame runs the start steps before a test presses the button.
        frames(1, 1.0 / 64);
    }
    skillCD* cd = nullptr;
    shadeon::UiImage* image = nullptr;
    shadeon::UiText* text = nullptr;
};

TEST_F(CooldownTest, CountsDownWithOneDecimalAndHidesAtTheEnd) {
    EXPECT_FALSE(cd->isCooling);
    cd->BtnEvent();
    EXPECT_TRUE(cd->isCooling);
    EXPECT_EQ(cd->timeCount, 2);
    EXPECT_EQ(text->text(), "2.0");
    EXPECT_EQ(image->fillAmount(), 1);
    EXPECT_TRUE(image->object().activeSelf());
    EXPECT_TRUE(text->object().activeSelf());

    struct Step {
        int frames;  // more frames of 1/64 s
        const char* shown;
        float fill;
        bool cooling;
    };
    // The fill is the time left divided by timeCD, and the text is rounded, not cut: after 45
    // frames 2 - 45/64 = 1.296875 s are left, shown as 1.3.
    const Step steps[] = {
        {7, "1.9", 1.890625f / 2, true},   // 2 - 7/64
        {25, "1.5", 0.75f, true},          // 32 frames: half a second
        {13, "1.3", 1.296875f / 2, true},  // 45 frames
        {82, "0.0", 0.0078125f, true},     // 127 frames: 1/64 s left
        {1, "0.0", 0, false},              // 128 frames: 0 left ends the cooldown
    };
    int total = 0;
    for (const Step& s : steps) {
        frames(s.frames, 1.0 / 64);
        total += s.frames;
        SCOPED_TRACE(total);
        EXPECT_EQ(text->text(), s.shown);
        EXPECT_FLOAT_EQ(image->fillAmount(), s.fill);
        EXPECT_EQ(cd->isCooling, s.cooling);
    }
    EXPECT_FALSE(image->object().activeSelf());
    EXPECT_FALSE(text->object().activeSelf());
}

TEST_F(CooldownTest, APressDuringTheCooldownChangesNothing) {
    cd->BtnEvent();
    frames(32, 1.0 / 64);
    // The fill is 0.75 at this point and a restart would write 1, so 0.3 surviving shows that the
    // press left the image alone.
    image->setFillAmount(0.3f);
    cd->BtnEvent();
    EXPECT_EQ(cd->timeCount, 1.5f);
    EXPECT_EQ(text->text(), "1.5");
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.3f);
    // The 1.5 s left are 96 frames of 1/64 s, so the second press did not extend the cooldown.
    frames(96, 1.0 / 64);
    EXPECT_FALSE(cd->isCooling);
    cd->BtnEvent();  // over: a new cooldown
    EXPECT_EQ(cd->timeCount, 2);
    EXPECT_TRUE(text->object().activeSelf());
}

}  // namespace
}  // namespace horrortest
