#include "FlowFixture.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "flow/SwitchObjects.h"

using namespace shadeon::game;

namespace flowtest {
namespace {

using namespace shadeon;

// A level with a marker and two objects the switch turns on and off.
class SwitchObjectsTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        marker = &world.createObject("Marker");
        shown = &world.createObject("Shown");
        hidden = &world.createObject("Hidden");
        shown->setActive(false);
        sw = &world.createObject("Rules").addComponent<SwitchObjects>();
        sw->switchOn = {Ref<SceneObject>(shown)};
        sw->switchOff = {Ref<SceneObject>(hidden)};
        frames(1);
    }
    SceneObject *marker = nullptr, *shown = nullptr, *hidden = nullptr;
    SwitchObjects* sw = nullptr;
};

TEST_F(SwitchObjectsTest, SwitchTurnsTheListsOnAndOff) {
    sw->Switch();
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
}

// Watching a marker: nothing while it is on; once, in the first frame it is off, so what the
// level switches back afterwards stays.
TEST_F(SwitchObjectsTest, AMarkerSwitchedOffFiresTheSwitchOnce) {
    sw->whenOff = Ref<SceneObject>(marker);
    frames(3);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_TRUE(hidden->activeSelf());
    marker->setActive(false);
    frames(1);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    shown->setActive(false);
    hidden->setActive(true);
    frames(3);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_TRUE(hidden->activeSelf());
}

}  // namespace
}  // namespace flowtest
