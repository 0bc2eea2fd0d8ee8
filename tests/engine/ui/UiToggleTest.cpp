/*
 * Drives one toggle through a change, a repeat, a silent set and a listener's removal, then
 * compares what two listeners recorded.
 */
#include <vector>

#include "UiTestSupport.h"
#include "ui/UiToggle.h"

namespace shadeon::test {
namespace {

using ::testing::ElementsAre;

TEST(UiToggleTest, NotifiesListenersOnlyOnChange) {
    World world;
    UiToggle& toggle = world.createObject("Sound").addComponent<UiToggle>();
    std::vector<bool> first, second;
    toggle.addValueChangedListener([&](bool on) { first.push_back(on); });
    const int id = toggle.addValueChangedListener([&](bool on) { second.push_back(on); });
    toggle.setIsOn(true);
    toggle.setIsOn(true);
    // Off again without a call, so toggle() below turns it on and gives both lists their second
    // true.
    toggle.setIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle.isOn());
    toggle.toggle();
    EXPECT_TRUE(toggle.removeListener(id));
    // The second listener is gone, so this false reaches the first list alone.
    toggle.setIsOn(false);
    EXPECT_THAT(first, ElementsAre(true, true, false));
    EXPECT_THAT(second, ElementsAre(true, true));
}

}  // namespace
}  // namespace shadeon::test
