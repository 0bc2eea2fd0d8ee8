/*
 * Checks when a button accepts a click and what then runs: first the listeners added in code, then
 * the bindings. Each test builds its own ButtonScene, where one listener writes to heard and one
 * binding makes the Receiver record Ping. Comparing the two lists shows which stage ran, also when
 * a listener throws, edits the listener list or destroys the button.
 */
#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "ui/UiButton.h"

namespace shadeon::test {
namespace {

using ::testing::ElementsAre;

// The order of the members matters: the later references are initialised from world and panel, so
// those must be declared first.
struct ButtonScene {
    World world;
    SceneObject& panel = world.createObject("Panel");
    SceneObject& object = world.createObject("Ok", &panel.transform());
    UiButton& button = object.addComponent<UiButton>();
    Receiver& receiver = world.createObject("Menu").addComponent<Receiver>();
    std::vector<std::string> heard;

    ButtonScene() {
        UiBinding b;
        b.target = &receiver.object();
        b.handler = "Ping";
        button.onClick().push_back(b);
        // The listener captures this, so a ButtonScene has to stay where it was built and must not
        // be copied or moved.
        button.addClickListener([this] { heard.push_back("listener"); });
    }
};

// A click reaches nothing unless the object is active in the hierarchy, the component is
// enabled and the interactable flag is set; restoring the blocker makes the click work again.
TEST(UiButtonTest, ClickOnlyWhenInteractable) {
    struct Case {
        const char* name;
        // Called with true to apply the blocker and with false to lift it again.
        std::function<void(ButtonScene&, bool blocked)> block;
    };
    const Case cases[] = {
        {"inactive object", [](ButtonScene& s, bool b) { s.object.setActive(!b); }},
        {"inactive parent", [](ButtonScene& s, bool b) { s.panel.setActive(!b); }},
        {"disabled component", [](ButtonScene& s, bool b) { s.button.setEnabled(!b); }},
        {"not interactable", [](ButtonScene& s, bool b) { s.button.setInteractable(!b); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonScene s;
        c.block(s, true);
        EXPECT_FALSE(s.button.isInteractable());
        EXPECT_FALSE(s.button.click());
        EXPECT_TRUE(s.heard.empty());
        EXPECT_TRUE(s.receiver.calls.empty());
        c.block(s, false);
        EXPECT_TRUE(s.button.click());
        EXPECT_THAT(s.heard, ElementsAre("listener"));
        EXPECT_THAT(s.receiver.calls, ElementsAre("Ping"));
    }
}

TEST(UiButtonTest, ListenersRunInOrderBeforeBindingsAndChangesApplyFromTheNextClick) {
    ButtonScene s;
    std::vector<std::string>& order = s.receiver.calls;  // one journal for listeners and the binding
    int second = 0;
    s.button.addClickListener([&] { order.push_back("first"); });
    // second is captured by reference because the id is known only after addClickListener returns;
    // by the time of the click it holds the real value.
    second = s.button.addClickListener([&] {
        order.push_back("second");
        s.button.removeListener(second);
        s.button.addClickListener([&] { order.push_back("added"); });
    });
    s.button.click();
    EXPECT_THAT(order, ElementsAre("first", "second", "Ping"));
    order.clear();
    s.button.click();
    EXPECT_THAT(order, ElementsAre("first", "added", "Ping"));
    // The listener removed itself during the first click, so its id is no longer known.
    EXPECT_FALSE(s.button.removeListener(second));
}

TEST(UiButtonTest, ThrowingListenerIsLoggedAndTheOthersStillRun) {
    ButtonScene s;
    s.button.addClickListener([] { throw std::runtime_error("listener broke"); });
    s.button.addClickListener([&] { s.heard.push_back("after"); });
    EXPECT_NO_THROW(s.button.click());
    EXPECT_THAT(s.heard, ElementsAre("listener", "after"));
    EXPECT_THAT(s.receiver.calls, ElementsAre("Ping"));
    EXPECT_TRUE(s.world.log().contains("'Panel/Ok'", LogLevel::Error));
    EXPECT_TRUE(s.world.log().contains("listener broke", LogLevel::Error));
}

TEST(UiButtonTest, ListenerMayDestroyTheButton) {
    ButtonScene s;
    // Listeners run before bindings, so the button is already gone when Ping is due. After this
    // click s.object and s.button dangle and must not be used.
    s.button.addClickListener([&] { s.world.destroyNow(s.object); });
    EXPECT_TRUE(s.button.click());
    EXPECT_THAT(s.receiver.calls, ElementsAre("Ping"));  // the click's bindings still run
    EXPECT_EQ(s.world.find("Panel/Ok"), nullptr);
}

}  // namespace
}  // namespace shadeon::test
