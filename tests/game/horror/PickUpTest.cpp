// PickUp: a tagged visitor takes the item once, and what it gives is on for one frame.
#include "FxFixture.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "horror/PickUp.h"

using namespace shadeon::game;

namespace horrortest {
namespace {

// Moves tagged balls into a trigger box and checks what the script on it switches. SetUp builds
// the box with its item and gift and runs one step; each case then sets the item, brings a fresh
// ball in from outside and reads both objects over the next two steps.
class PickUpTest : public FxTest {
protected:
    void SetUp() override {
        FxTest::SetUp();
        pickup = &static_cast<PickUp&>(zone("PickUp"));
        pickup->item = object("Battery");
        pickup->item->transform().setParent(&pickup->transform());
        pickup->give = object("Charge", false);
        fixedSteps();
    }
    PickUp* pickup = nullptr;
};

TEST_F(PickUpTest, ATaggedVisitorTakesTheItemAndTheGiftLastsOneFrame) {
    struct Case {
        const char* what;
        const char* tag;
        bool itemThere;
        bool taken;
    };
    const Case cases[] = {
        {"the player takes it", "Player", true, true},
        {"anything else passes by", "Untagged", true, false},
        {"nothing to take while the item is away", "Player", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves the item off, so each case sets it again.
        pickup->item->setActive(c.itemThere);
        pickup->give->setActive(false);
        // The box reaches 2 m from the origin, so x = 20 is outside and the later move to the
        // centre counts as an entry.
        SceneObject& visitor = ball({20, 0, 0}, "Visitor");
        visitor.setTag(c.tag);
        fixedSteps();
        visitor.transform().setPosition({0, 0, 0});
        fixedSteps();
        EXPECT_EQ(pickup->give->activeSelf(), c.taken);
        EXPECT_EQ(pickup->item->activeSelf(), c.itemThere && !c.taken);
        fixedSteps();  // still inside: no second pickup, and the gift is over
        EXPECT_FALSE(pickup->give->activeSelf());
        world.destroyNow(visitor);
        fixedSteps();
    }
}

}  // namespace
}  // namespace horrortest
