/*
 * Performs clicks, slides and typing on scene objects through clickObject, slideObject and
 * typeObject, and checks both the returned bool and what reached the bound handlers. SetUp loads a
 * menu with a Receiver and a canvas whose button, slider and input field are bound to it in data,
 * so a gesture's effect can be read back as strings from the Receiver's calls. The last test
 * leaves gestures aside and checks that component fields written in scene data arrive in the
 * getters.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiInputField.h"
#include "ui/UiRawImage.h"
#include "ui/UiSlider.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"
#include "ui/VideoPlayer.h"

namespace shadeon::test {
namespace {

using ::testing::ElementsAre;

class UiActionsTest : public UiFixture {
protected:
    // Label carries only a UiText, which makes it the object on which all three gestures must be
    // refused.
    void SetUp() override {
        load(R"({"objects": [
            {"name": "Menu", "components": [{"type": "Receiver"}]},
            {"name": "Canvas", "children": [
              {"name": "Play", "components": [{"type": "UiButton", "fields": {"onClick": [{"target": "Menu", "handler": "Ping"}]}}]},
              {"name": "Volume", "components": [{"type": "UiSlider", "fields": {"maxValue": 10, "onValueChanged": [
                {"target": "Menu", "handler": "Level", "argument": "Value"}]}}]},
              {"name": "Name", "components": [{"type": "UiInputField", "fields": {"onEndEdit": [
                {"target": "Menu", "handler": "Say", "argument": "Value"}]}}]},
              {"name": "Label", "components": [{"type": "UiText"}]}]}]})");
    }
    std::vector<std::string>& calls() { return get<Receiver>("Menu").calls; }
    // The path must name an object that exists, because the pointer from find is dereferenced
    // without a check.
    SceneObject& object(const char* path) { return *world.find(path); }
};

TEST_F(UiActionsTest, GesturesActOnInteractableElements) {
    EXPECT_TRUE(clickObject(object("Canvas/Play")));
    // 12 lies above maxValue, so the slider stops at 10 and the handler receives 10.
    EXPECT_TRUE(slideObject(object("Canvas/Volume"), 12));
    // Typing also ends the edit: onEndEdit fires once with the whole text, not once per character.
    EXPECT_TRUE(typeObject(object("Canvas/Name"), "Ann Lee"));
    EXPECT_THAT(calls(), ElementsAre("Ping", "Level(10.000000)", "Say(Ann Lee)"));
    EXPECT_EQ(get<UiInputField>("Canvas/Name").text(), "Ann Lee");
}

TEST_F(UiActionsTest, GesturesOnBlockedElementsOrObjectsWithoutThemDoNothing) {
    SceneObject& play = object("Canvas/Play");
    SceneObject& volume = object("Canvas/Volume");
    SceneObject& name = object("Canvas/Name");
    // Each element is blocked in a different way: a disabled component, a cleared interactable
    // flag and an inactive object.
    play.getComponent<UiButton>()->setEnabled(false);
    volume.getComponent<UiSlider>()->setInteractable(false);
    name.setActive(false);
    EXPECT_FALSE(clickObject(play));
    EXPECT_FALSE(slideObject(volume, 3));
    EXPECT_FALSE(typeObject(name, "x"));
    // A refused gesture must leave the element's own state alone too, hence the checks on the text
    // here and the slider value below.
    EXPECT_EQ(name.getComponent<UiInputField>()->text(), "");
    EXPECT_FALSE(clickObject(object("Canvas/Label")));
    EXPECT_FALSE(slideObject(object("Canvas/Label"), 1));
    EXPECT_FALSE(typeObject(object("Canvas/Label"), "x"));
    EXPECT_TRUE(calls().empty());
    EXPECT_FLOAT_EQ(volume.getComponent<UiSlider>()->value(), 0);
}

// Every class is loadable by its data name with every field a designer may write.
TEST_F(UiActionsTest, EveryUiClassLoadsFromData) {
    load(R"({"objects": [{"name": "All", "components": [
        {"type": "UiText", "fields": {"text": "t", "color": [1, 1, 1], "fontSize": 20}},
        {"type": "UiImage", "fields": {"color": "#000000", "fillAmount": 0.5, "picture": "p"}},
        {"type": "UiRawImage", "fields": {"picture": "r", "color": [0, 0, 0, 0.5]}},
        {"type": "UiSlider", "enabled": false, "fields": {"value": 2, "minValue": 1, "maxValue": 3, "wholeNumbers": true,
                                                          "interactable": false, "onValueChanged": []}},
        {"type": "UiToggle", "fields": {"isOn": true, "interactable": true, "onValueChanged": []}},
        {"type": "UiButton", "fields": {"interactable": true, "onClick": []}},
        {"type": "UiInputField", "fields": {"text": "n", "interactable": true, "onValueChanged": [], "onEndEdit": []}},
        {"type": "VideoPlayer", "fields": {"clip": {"name": "v", "frameRate": 24, "frameCount": 48, "width": 8, "height": 4},
                                           "playOnStart": false, "isLooping": true, "playbackSpeed": 0.5}}]}]})");
    SceneObject& all = object("All");
    EXPECT_EQ(all.getComponent<UiText>()->fontSize(), 20);
    EXPECT_FLOAT_EQ(all.getComponent<UiImage>()->fillAmount(), 0.5f);
    EXPECT_EQ(all.getComponent<UiRawImage>()->picture()->name, "r");
    EXPECT_FALSE(all.getComponent<UiSlider>()->enabled());
    EXPECT_TRUE(all.getComponent<UiToggle>()->isOn());
    EXPECT_EQ(all.getComponent<UiInputField>()->text(), "n");
    const VideoPlayer& v = *all.getComponent<VideoPlayer>();
    // The duration follows from the clip's data: 48 frames at 24 per second last 2 seconds.
    EXPECT_DOUBLE_EQ(v.clip().duration(), 2.0);
    EXPECT_TRUE(v.isLooping());
    EXPECT_FALSE(v.playOnStart());
    EXPECT_FLOAT_EQ(v.playbackSpeed(), 0.5f);
    // UiSelectable cannot be created from data; a non-empty refusal means that the load was
    // rejected.
    EXPECT_EQ(refusal(R"({"objects": [{"name": "X", "components": [{"type": "UiSelectable"}]}]})").empty(), false);
}

}  // namespace
}  // namespace shadeon::test
