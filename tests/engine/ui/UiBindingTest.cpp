/*
 * Checks how bindings written in scene data or built in code turn a UI event into a handler call
 * on another object. Loaded scenes show the good path: bindings run in list order, with either a
 * fixed argument or the element's new value. A table of broken bindings then shows that each
 * failure costs one logged error and does not stop the binding after it. The last test covers
 * mistakes that are caught earlier, when the scene is loaded, and are reported with the path of
 * the offending field.
 */
#include <functional>

#include "UiTestSupport.h"
#include "ui/UiButton.h"
#include "ui/UiInputField.h"
#include "ui/UiSlider.h"
#include "ui/UiToggle.h"

namespace shadeon::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class UiBindingTest : public UiFixture {};

TEST_F(UiBindingTest, ClickCallsBoundHandlersInOrderWithTheirStaticArguments) {
    load(R"({"objects": [
        {"name": "Menu", "components": [{"type": "OtherReceiver"}, {"type": "Receiver"}]},
        {"name": "Off", "active": false, "components": [{"type": "Receiver"}]},
        {"name": "Canvas", "children": [{"name": "Play", "components": [{"type": "UiButton", "fields": {"onClick": [
          {"target": "Menu", "component": "Receiver", "handler": "Ping"},
          {"target": "Menu", "handler": "Ping"},
          {"target": "Menu", "handler": "Add", "argument": "Int", "int": 7},
          {"target": "Menu", "handler": "Level", "argument": "Int", "int": 2},
          {"target": "Menu", "handler": "Level", "argument": "Float", "float": 0.25},
          {"target": "Menu", "handler": "Flag", "argument": "Bool", "bool": true},
          {"target": "Menu", "handler": "Say", "argument": "String", "string": "hello there"},
          {"target": "Off", "handler": "Add", "argument": "Int", "int": 1}]}}]}]}]})");
    // The first two bindings differ only in the component name. The one naming Receiver lands
    // there, while the unnamed one goes to OtherReceiver, which comes first on Menu, so each of
    // them records a single Ping.
    ASSERT_TRUE(get<UiButton>("Canvas/Play").click());
    // An empty component name picks the first component declaring the handler.
    EXPECT_EQ(get<OtherReceiver>("Menu").pings, 1);
    // Level takes a float, and the Int argument 2 is converted for it, arriving as 2.000000.
    EXPECT_THAT(get<Receiver>("Menu").calls, ElementsAre("Ping", "Add(7)", "Level(2.000000)", "Level(0.250000)",
                                                         "Flag(true)", "Say(hello there)"));
    // An inactive target is still called, as the event system would.
    const SceneObject* off = nullptr;
    // The callback returns false once the object is found, which ends the walk; the final true
    // lets the walk include inactive objects such as Off.
    world.forEachObject([&](SceneObject& o) { if (o.name() == "Off") off = &o; return off == nullptr; }, true);
    ASSERT_NE(off, nullptr);
    EXPECT_THAT(off->getComponent<Receiver>()->calls, ElementsAre("Add(1)"));
    EXPECT_THAT(errors(), ElementsAre());
}

TEST_F(UiBindingTest, ValueArgumentPassesTheElementsNewValue) {
    load(R"({"objects": [
        {"name": "Menu", "components": [{"type": "Receiver"}]},
        {"name": "Volume", "components": [{"type": "UiSlider", "fields": {"maxValue": 10, "onValueChanged": [
          {"target": "Menu", "handler": "Level", "argument": "Value"}]}}]},
        {"name": "Mute", "components": [{"type": "UiToggle", "fields": {"onValueChanged": [
          {"target": "Menu", "handler": "Flag", "argument": "Value"}]}}]},
        {"name": "Name", "components": [{"type": "UiInputField", "fields": {
          "onValueChanged": [{"target": "Menu", "handler": "Say", "argument": "Value"}],
          "onEndEdit": [{"target": "Menu", "handler": "Say", "argument": "String", "string": "done"}]}}]}]})");
    get<UiSlider>("Volume").setValue(7.5f);
    get<UiToggle>("Mute").setIsOn(true);
    // One submit fires both lists, onValueChanged first with the new text and then onEndEdit with
    // its fixed string, which gives Say(Ann) before Say(done).
    get<UiInputField>("Name").submit("Ann");
    EXPECT_THAT(get<Receiver>("Menu").calls, ElementsAre("Level(7.500000)", "Flag(true)", "Say(Ann)", "Say(done)"));
    EXPECT_THAT(errors(), ElementsAre());
}

// Each broken binding is logged with the element's path, the target and the handler; the
// click goes on to the next binding and nothing is thrown.
TEST_F(UiBindingTest, BrokenBindingsAreLoggedAndTheRestStillRun) {
    // setUp spoils one binding, using the case's own world and objects. handler is the name as the
    // log must print it, with the class in front when the binding names a component, and problem
    // is a fragment of the reason.
    struct Case {
        const char* name;
        std::function<void(UiBinding&, World&, SceneObject& menu, SceneObject& doomed)> setUp;
        const char* handler;
        const char* problem;
    };
    const Case cases[] = {
        {"no target", [](UiBinding& b, World&, SceneObject&, SceneObject&) { b.handler = "Ping"; }, "Ping", "no target"},
        {"destroyed target",
         [](UiBinding& b, World& w, SceneObject&, SceneObject& doomed) {
             // The target is set while the object is still alive and destroyed afterwards, so the
             // binding has to tell a lost target from one that was never set.
             b.target = &doomed;
             b.handler = "Ping";
             w.destroyNow(doomed);
         },
         "Ping", "destroyed"},
        {"unknown class",
         [](UiBinding& b, World&, SceneObject& menu, SceneObject&) {
             b.target = &menu;
             b.component = "NoSuchClass";
             b.handler = "Ping";
         },
         "NoSuchClass.Ping", "unknown component class"},
        {"class not on the target",
         [](UiBinding& b, World&, SceneObject& menu, SceneObject&) {
             b.target = &menu;
             // UiSlider is a known class that Menu does not have, so the error differs from the
             // one for an unknown class name.
             b.component = "UiSlider";
             b.handler = "Ping";
         },
         "UiSlider.Ping", "has no UiSlider component"},
        {"no such handler",
         [](UiBinding& b, World&, SceneObject& menu, SceneObject&) {
             b.target = &menu;
             b.component = "Receiver";
             b.handler = "Jump";
         },
         "Receiver.Jump", "no such handler"},
        {"no component declares the handler",
         [](UiBinding& b, World&, SceneObject& menu, SceneObject&) {
             b.target = &menu;
             // With no component named, the handler is looked for on all of the target's
             // components, so the message blames the lot and not one class.
             b.handler = "Jump";
         },
         "Jump", "no component"},
        {"string for an int handler",
         [](UiBinding& b, World&, SceneObject& menu, SceneObject&) {
             b.target = &menu;
             b.handler = "Add";
             // The text "3" is not parsed into a number; the types must fit.
             b.argument = UiBindingArgument::String;
             b.stringValue = "3";
         },
         "Add", "takes int, the binding passes string"},
        {"float for an int handler",
         [](UiBinding& b, World&, SceneObject& menu, SceneObject&) {
             b.target = &menu;
             b.handler = "Add";
             // Conversion goes one way: an Int may feed a float handler, as the click test shows,
             // but a Float is refused by an int handler.
             b.argument = UiBindingArgument::Float;
         },
         "Add", "takes int"},
        {"argument for a handler without one",
         [](UiBinding& b, World&, SceneObject& menu, SceneObject&) {
             b.target = &menu;
             b.handler = "Ping";
             b.argument = UiBindingArgument::Bool;
         },
         "Ping", "takes no argument"},
        {"handler throws",
         [](UiBinding& b, World&, SceneObject& menu, SceneObject&) {
             b.target = &menu;
             b.handler = "Boom";
         },
         "Boom", "kaboom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case keeps the error count and the Receiver's calls free of
        // earlier cases.
        World w;
        SceneObject& menu = w.createObject("Menu");
        Receiver& receiver = menu.addComponent<Receiver>();
        SceneObject& doomed = w.createObject("Doomed");
        // Doomed gets a Receiver of its own, so Ping would have succeeded had the object lived;
        // its destruction is the only reason for the failure.
        doomed.addComponent<Receiver>();
        SceneObject& canvas = w.createObject("Canvas");
        // Bad sits under Canvas so that the log has to show the full path, Canvas/Bad, and not
        // just the object's name.
        SceneObject& bad = w.createObject("Bad", &canvas.transform());
        UiButton& button = bad.addComponent<UiButton>();
        UiBinding broken;
        c.setUp(broken, w, menu, doomed);
        UiBinding good;
        good.target = &menu;
        good.handler = "Add";
        good.argument = UiBindingArgument::Int;
        good.intValue = 1;
        // The broken binding comes first; the Add(1) recorded below therefore proves that the
        // click went on after the failure.
        button.onClick() = {broken, good};

        // click still returns true, since the button accepted the click even though one of its
        // bindings failed.
        EXPECT_NO_THROW(EXPECT_TRUE(button.click()));
        EXPECT_THAT(receiver.calls, ElementsAre("Add(1)"));
        // This must be an ASSERT: the next line takes the last log entry, which exists only if
        // something was logged.
        ASSERT_EQ(w.log().count(LogLevel::Error), 1u);
        const std::string& text = w.log().entries().back().text;
        EXPECT_THAT(text, HasSubstr("'Canvas/Bad'"));
        EXPECT_THAT(text, HasSubstr(c.handler));
        EXPECT_THAT(text, HasSubstr(c.problem));
    }
}

TEST_F(UiBindingTest, BindingDataIsCheckedWhenTheSceneLoads) {
    // Splices one binding into the onClick list as its sole element, which is why the expected
    // field paths begin with onClick[0].
    auto scene = [](const std::string& binding) {
        return R"({"objects": [{"name": "Menu", "components": [{"type": "Receiver"}]},
            {"name": "Play", "components": [{"type": "UiButton", "fields": {"onClick": [)" + binding + "]}}]}]}";
    };
    // An empty refusal means that the scene was accepted; this case shows that the surrounding
    // scene is valid, so the later refusals come from the binding alone.
    EXPECT_EQ(refusal(scene(R"({"target": "Menu", "handler": "Add", "argument": "Int", "int": 2})")), "");
    EXPECT_THAT(refusal(scene(R"({"target": "Menu", "handler": "Add", "argument": "Number"})")),
                HasSubstr("field \"onClick[0].argument\""));
    // The int value is type-checked even though this binding does not select the Int argument.
    EXPECT_THAT(refusal(scene(R"({"target": "Menu", "handler": "Add", "int": "two"})")),
                HasSubstr("field \"onClick[0].int\""));
    EXPECT_THAT(refusal(scene(R"({"target": "Menu", "handler": "Add", "colour": 1})")), HasSubstr("unknown field"));
}

}  // namespace
}  // namespace shadeon::test
