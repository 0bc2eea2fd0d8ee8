// `shadeon run --probe PATH:Component.field`: values in the shapes scene data writes them, every
// frame, once "gone" when the object goes, and a one-line refusal of what does not exist.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "RunCommand.h"
#include "Runner.h"

namespace shadeon::app {
namespace {

using Result = test::RunResult;
Result run(const std::vector<std::string>& args) { return test::runCommand(args); }

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(ProbeTest, WritesEachValueInItsDataShapeEveryFrame) {
    struct Case {
        const char* probe;
        const char* line;  // the frame-0 event after {"frame":0,"time":0,"event":"probe",
    } cases[] = {
        {"Panel:UiSlider.value", R"("object":"Panel","component":"UiSlider","field":"value","value":0.25})"},
        {"Panel:Light.color", R"("object":"Panel","component":"Light","field":"color","value":[1,0.5,0,1]})"},
        {"Panel:Light.kind", R"("object":"Panel","component":"Light","field":"kind","value":"Point"})"},
        // a record with a reference, in declaration order; and a field inside it
        {"Pad:Btn_DPad.dPadBtn",
         R"("object":"Pad","component":"Btn_DPad","field":"dPadBtn","value":{"joystickGraphic":"Panel","radiusForDPad":60}})"},
        {"Pad:Btn_DPad.dPadBtn.radiusForDPad",
         R"("object":"Pad","component":"Btn_DPad","field":"dPadBtn.radiusForDPad","value":60})"},
        // a list item, and an index past the list's end; the object is inactive and still read
        {"Ghost:Animator.parameters[1]",
         R"("object":"Ghost","component":"Animator","field":"parameters[1]","value":{"name":"speed","kind":"float","default":0.5}})"},
        {"Ghost:Animator.parameters[5]", R"("object":"Ghost","component":"Animator","field":"parameters[5]","value":null})"},
        // records inside a record (the curve), a class name with a dot, infinity as data writes it
        {"Walker:KONGZHI.M_CharacterMotor.movement",
         R"("object":"Walker","component":"KONGZHI.M_CharacterMotor","field":"movement","value":{"slopeSpeedMultiplier":{"keys":[[-90,1,0,0],[0,1,0,0],[90,0,0,0]],"pre":"clamp","post":"clamp"},"maxGroundAcceleration":30,"maxAirAcceleration":20,"gravity":10,"maxFallSpeed":20,"velocity":[0,0,0],"frameVelocity":[0,0,0],"hitPoint":[0,0,0],"lastHitPoint":["inf",0,0]}})"},
        // a list of shared records (materials)
        {"Sign:MeshRenderer.materials",
         R"("object":"Sign","component":"MeshRenderer","field":"materials","value":[{"color":[1,0,0,1],"mainTexture":"brick","shaderName":"Standard"}]})"},
        // a reading: the current values, by name
        {"Ghost:Animator.values",
         R"("object":"Ghost","component":"Animator","field":"values","value":[{"name":"speed","kind":"float","value":0.5},{"name":"walk","kind":"bool","value":true}]})"},
    };
    std::vector<std::string> args{"run", "--scene", "Probes", "--frames", "3", "--trace", "-"};
    for (const Case& c : cases) args.insert(args.end(), {"--probe", c.probe});
    const Result r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probe);
        EXPECT_NE(r.out.find(std::string(R"({"frame":0,"time":0,"event":"probe",)") + c.line), std::string::npos) << r.out;
        EXPECT_EQ(count(r.out, c.line), 3);  // every frame
    }
    EXPECT_EQ(run(args).out, r.out);  // byte-identical run to run
}

// When the scene moves on (LOGO's timer after 3 s), the probe says once that its object is gone.
TEST(ProbeTest, AnObjectThatIsGoneIsReportedOnce) {
    const Result json = run({"run", "--scene", "Probes", "--frames", "185", "--trace", "-", "--probe", "Panel:UiSlider.value"});
    ASSERT_EQ(json.status, 0) << json.err;
    const std::string gone = R"({"frame":180,"time":3,"event":"probe","object":"Panel","component":"UiSlider","field":"value","gone":true})";
    EXPECT_NE(json.out.find(gone), std::string::npos) << json.out.substr(json.out.size() - 600);
    EXPECT_EQ(count(json.out, R"("gone":true)"), 1);
    EXPECT_EQ(count(json.out, R"("value":0.25)"), 180);

    const Result readable = run({"run", "--scene", "Probes", "--frames", "181", "--probe", "Panel:UiSlider.value"});
    EXPECT_NE(readable.out.find("[     0     0.000s] probe Panel UiSlider.value = 0.25\n"), std::string::npos);
    EXPECT_NE(readable.out.find("[   180     3.000s] probe Panel UiSlider.value gone\n"), std::string::npos);
}

TEST(ProbeTest, WhatDoesNotExistExitsWithStatusTwoAndOneLine) {
    struct Case {
        const char* probe;
        const char* message;
    } cases[] = {
        {"Panel", "--probe Panel: no object before ':'"},
        {"Panel:UiSlider", "no Component.field after ':'"},
        {"Nowhere:UiSlider.value", "--probe Nowhere:UiSlider.value: no object named 'Nowhere'"},
        {"Panel:Slider.value", "no component class 'Slider'"},
        {"Radio:UiSlider.value", "object 'Radio' has no UiSlider"},
        {"Panel:UiSlider.valu", "UiSlider has no field 'valu'"},
        {"Pad:Btn_DPad.dPadBtn.radius", "'dPadBtn' has no field 'radius'"},
        {"Panel:UiSlider.value.x", "'value' is not a record"},
        {"Panel:UiSlider.value[0]", "'value' is not a list"},
        {"Pad:Btn_DPad.dPadBtn[x]", "expected [INDEX] with a whole number"},
        {"Ghost:Animator.values[0]", "'values' of Animator is a reading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probe);
        const Result r = run({"run", "--scene", "Probes", "--frames", "2", "--probe", c.probe});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

}  // namespace
}  // namespace shadeon::app
