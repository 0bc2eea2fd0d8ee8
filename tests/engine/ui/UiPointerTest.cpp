// Hit testing over the layout and the pointer gestures the UI system routes from the input
// layer: mouse clicks, touches on a phone, slider drags, toggles and the input field's focus.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "UiTestSupport.h"
#include "input/InputScript.h"
#include "input/InputSystem.h"
#include "input/ScriptedInputBackend.h"
#include "ui/UiButton.h"
#include "ui/UiHitTest.h"
#include "ui/UiInputField.h"
#include "ui/UiLayout.h"
#include "ui/UiSlider.h"
#include "ui/UiSystem.h"
#include "ui/UiToggle.h"

namespace shadeon::test {
namespace {

// On a 1920 x 1080 canvas (one pixel per unit): "Back" (x 100..500, y 100..300) and "Front"
// (x 300..700, y 200..400) overlap in x 300..500, y 200..300; "Front" is later, so on top.
constexpr const char* kOverlap = R"({"objects": [
    {"name": "Menu", "components": [{"type": "Receiver"}]},
    {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
      {"name": "Back", "components": [
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [100, 100], "size": [400, 200]}},
        {"type": "UiButton", "fields": {"onClick": [{"target": "Menu", "handler": "Add", "argument": "Int", "int": 1}]}}]},
      {"name": "Front", "components": [
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [300, 200], "size": [400, 200]}},
        {"type": "UiButton", "fields": {"onClick": [{"target": "Menu", "handler": "Add", "argument": "Int", "int": 2}]}}],
       "children": [{"name": "Label", "components": [
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}}, {"type": "UiText", "fields": {"text": "Front"}}]}]},
      {"name": "Tick", "components": [
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [1000, 100], "size": [50, 50]}},
        {"type": "UiToggle"}]},
      {"name": "Volume", "components": [
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [1000, 500], "size": [400, 40]}},
        {"type": "UiSlider", "fields": {"maxValue": 10}}]},
      {"name": "Name", "components": [
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [1000, 800], "size": [400, 60]}},
        {"type": "UiInputField"}]},
      {"name": "Cover", "active": false, "components": [
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "blocksPointer": true}}, {"type": "UiImage"}]}]}]})";

class UiPointerTest : public UiFixture {
protected:
    void SetUp() override {
        load(kOverlap);
        layout.update(world, {1920, 1080});
    }
    std::string hitAt(float x, float y) {
        SceneObject* o = hitTest(layout, {x, y});
        return o ? o->name() : "-";
    }
    std::vector<std::string>& calls() { return get<Receiver>("Menu").calls; }
    UiLayout layout;
};

TEST_F(UiPointerTest, TopmostElementTakesThePointer) {
    struct Case {
        float x, y;
        const char* hit;
    } cases[] = {
        {400, 250, "Front"},  // the overlap: the later element is on top
        {150, 150, "Back"},   {650, 350, "Front"},  // the label passes the pointer to its button
        {100, 100, "Back"},   {500, 150, "-"},  // a rectangle's right edge is outside it
        {50, 50, "-"},        {1020, 120, "Tick"}, {1200, 520, "Volume"}, {1100, 830, "Name"},
    };
    for (const Case& c : cases) EXPECT_EQ(hitAt(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST_F(UiPointerTest, WhatStopsThePointerAndWhatLetsItThrough) {
    get<UiButton>("Canvas/Front").setInteractable(false);
    layout.update(world, {1920, 1080});
    EXPECT_EQ(hitAt(400, 250), "-");  // a button that is not interactable still covers the one behind
    get<UiButton>("Canvas/Front").setEnabled(false);
    layout.update(world, {1920, 1080});
    EXPECT_EQ(hitAt(400, 250), "Back");  // a disabled one does not
    world.find("Canvas/Back")->setActive(false);
    layout.update(world, {1920, 1080});
    EXPECT_EQ(hitAt(150, 150), "-");  // inactive elements are not laid out
    for (SceneObject* root : world.sceneRoots())
        if (root->name() == "Canvas") root->transform().find("Cover")->object().setActive(true);
    layout.update(world, {1920, 1080});
    EXPECT_EQ(hitAt(1020, 120), "-");  // a blocking panel over everything
}

// The UI system fed by the input layer as the runner feeds it, on a computer and on a phone.
class UiPointerInputTest : public UiPointerTest {
protected:
    void play(const std::string& script, int frameCount, bool phone = false) {
        if (phone) world.app().setPlatform(Platform::Android);
        backend = std::make_unique<ScriptedInputBackend>(InputScript::parse(script, "t.input"));
        input.setScriptedBackend(backend.get());
        frames(frameCount);
    }
    InputSystem input{world, InputConfig{}};
    UiSystem ui{world, "/nonexistent/font.ttf"};
    std::unique_ptr<ScriptedInputBackend> backend;
};

TEST_F(UiPointerInputTest, MouseClicksWhereItIsReleasedOverThePressedElement) {
    play("0 mousepos 400 250\n1 mouse 0 down\n2 mouse 0 up\n"  // on Front
         "3 mousepos 150 150\n4 mouse 0 down\n5 mousepos 400 250\n6 mouse 0 up\n"  // pressed Back, let go on Front
         "7 mousepos 150 150\n8 mouse 0 down\n9 mouse 0 up\n",  // on Back
         11);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Add(2)", "Add(1)"}));
}

TEST_F(UiPointerInputTest, OnAPhoneEachTapClicksOnce) {
    // Phones also hold the mouse button for a finger: that must not click a second time.
    play("0 touch 0 began 400 250\n2 touch 0 ended 400 250\n"
         "3 touch 1 began 150 150\n4 touch 2 began 1020 120\n5 touch 1 canceled 150 150\n6 touch 2 ended 1020 120\n",
         8, true);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Add(2)"}));
    EXPECT_TRUE(get<UiToggle>("Canvas/Tick").isOn());  // a second finger at the same time
}

TEST_F(UiPointerInputTest, SlidersFollowTheDragAndFieldsTakeTheFocus) {
    play("0 mousepos 1100 520\n1 mouse 0 down\n2 mousepos 1300 520\n3 mousepos 1900 900\n4 mouse 0 up\n"
         "5 mousepos 1100 830\n6 mouse 0 down\n7 mouse 0 up\n"
         "9 mousepos 50 50\n10 mouse 0 down\n11 mouse 0 up\n",
         8);
    EXPECT_FLOAT_EQ(get<UiSlider>("Canvas/Volume").value(), 10);  // dragged past the end: the maximum
    EXPECT_EQ(ui.focused(), &get<UiInputField>("Canvas/Name"));
    frames(4);
    EXPECT_EQ(ui.focused(), nullptr);  // a press anywhere else
}

TEST_F(UiPointerInputTest, KeysTypeIntoTheFocusedFieldAndReturnConfirmsIt) {
    UiInputField& field = get<UiInputField>("Canvas/Name");
    std::vector<std::string> ended;
    field.addEndEditListener([&](const std::string& t) { ended.push_back(t); });
    play("0 key a down\n1 key a up\n"  // not focused yet: nothing typed
         "2 mousepos 1100 830\n3 mouse 0 down\n4 mouse 0 up\n"
         "5 key left shift down\n6 key b down\n7 key b up\n8 key left shift up\n"
         "9 key 1 down\n9 key space down\n10 key 1 up\n10 key space up\n11 key x down\n12 key x up\n"
         "13 key backspace down\n14 key backspace up\n15 key period down\n16 key period up\n"
         "17 key return down\n18 key return up\n19 key c down\n",
         21);
    EXPECT_EQ(field.text(), "B1 .");
    EXPECT_EQ(ended, (std::vector<std::string>{"B1 ."}));
    EXPECT_EQ(ui.focused(), nullptr);  // return ends the focus: "c" went nowhere
}

TEST_F(UiPointerInputTest, OnceTheDeviceTypesTextItsTextIsWhatGetsTyped) {
    // A keyboard whose layout puts '&' on the "1" key, and an input method: the device's text
    // decides the characters (the keys' US-layout characters would be wrong), keys still edit.
    UiInputField& field = get<UiInputField>("Canvas/Name");
    std::vector<std::string> ended;
    field.addEndEditListener([&](const std::string& t) { ended.push_back(t); });
    play("0 text \"z\"\n"  // not focused yet: nothing typed
         "2 mousepos 1100 830\n3 mouse 0 down\n4 mouse 0 up\n"
         "5 key 1 down\n5 text \"&\"\n6 key 1 up\n"
         "7 key a down\n8 key a up\n"  // a key without text: no character of its own
         "9 text \"\xc3\xa9t\xc3\xa9\\x09\"\n"  // a tab is dropped
         "10 key backspace down\n11 key backspace up\n12 key return down\n13 key return up\n",
         15);
    EXPECT_EQ(field.text(), "&\xc3\xa9t");
    EXPECT_EQ(ended, (std::vector<std::string>{"&\xc3\xa9t"}));
}

TEST_F(UiPointerInputTest, SliderValueFollowsThePointerWhileHeld) {
    const struct {
        float x, value;
    } cases[] = {{1000, 0}, {1100, 2.5f}, {1300, 7.5f}};
    ui.updateLayout();
    for (const auto& c : cases) {
        ui.press(0, {c.x, 520});
        EXPECT_FLOAT_EQ(get<UiSlider>("Canvas/Volume").value(), c.value) << c.x;
        ui.release(0, {c.x, 520});
    }
    ui.press(0, {1300, 520});
    ui.drag(0, {900, 100});  // off the slider, the drag goes on
    EXPECT_FLOAT_EQ(get<UiSlider>("Canvas/Volume").value(), 0);
    ui.release(0, {900, 100});
    get<UiSlider>("Canvas/Volume").setInteractable(false);
    ui.updateLayout();
    ui.press(0, {1400 - 1, 520});
    EXPECT_FLOAT_EQ(get<UiSlider>("Canvas/Volume").value(), 0);  // a progress bar stays as scripts set it
}

}  // namespace
}  // namespace shadeon::test
