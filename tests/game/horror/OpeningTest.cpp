// KAICHANG: the 28-second opening, the swap afterwards and stopped game time.
#include "FxFixture.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "horror/KAICHANG.h"

using namespace shadeon::game;

namespace horrortest {
namespace {

class OpeningTest : public FxTest {
protected:
    void SetUp() override {
        FxTest::SetUp();
        opening = &static_cast<KAICHANG&>(script("KAICHANG", "Opening"));
        objects = populate(*opening);
        for (auto& [name, o] : objects) o->setActive(name == "ZIJI" || name == "QITA2");  // the play view as built
        counter = &objects["QITA2"]->addComponent<EnableCounter>();
    }
    // "+a -b" for the five switched objects (FL is only switched on at the start).
    void expectState(const std::string& switches) {
        for (const auto& [name, on] : parseSwitches(switches)) EXPECT_EQ(objects[name]->activeSelf(), on) << name;
    }
    KAICHANG* opening = nullptr;
    std::map<std::string, Ref<SceneObject>> objects;
    EnableCounter* counter = nullptr;
};

constexpr const char* kOpening = "+QITA1 +COL +UI -ZIJI -QITA2";
constexpr const char* kAfter = "-QITA1 -COL -UI +ZIJI +QITA2";

TEST_F(OpeningTest, ShowsTheOpeningFor28SecondsThenSwaps) {
    frames(1);
    expectState(kOpening);
    EXPECT_TRUE(objects["FL"]->activeSelf());
    frames(111);  // 112 frames of 0.25 s: exactly 28 s, not yet below 0
    expectState(kOpening);
    EXPECT_EQ(opening->timeLeft(), 0);
    frames(1);
    expectState(kAfter);
    // From now on every frame switches to the opening state and back: QITA2 is enabled anew.
    const int before = counter->enables;
    frames(4);
    expectState(kAfter);
    EXPECT_EQ(counter->enables, before + 4);
}

TEST_F(OpeningTest, StoppedGameTimeHoldsTheOpening) {
    world.time().setScale(0);
    frames(400);
    expectState(kOpening);
    EXPECT_EQ(opening->timeLeft(), 28);
    world.time().setScale(1);
    frames(112);
    expectState(kOpening);
    frames(1);
    expectState(kAfter);
}

}  // namespace
}  // namespace horrortest
