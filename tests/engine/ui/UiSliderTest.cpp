/*
 * Checks how a slider keeps its value inside its range and when it tells its listeners. Values
 * arrive through the setters, through a change of range, or from scene data, and are read back
 * rounded and clamped. Listeners hear the resulting value and only when it differs from the one
 * before, so the tests compare the whole sequence heard.
 */
#include <limits>
#include <vector>

#include "UiTestSupport.h"
#include "ui/UiSlider.h"

namespace shadeon::test {
namespace {

using ::testing::ElementsAre;

class UiSliderTest : public UiFixture {
protected:
    // The base fixture is built first, so the world exists and the UI classes are registered when
    // this initialiser runs.
    UiSlider& slider = world.createObject("Volume").addComponent<UiSlider>();
    std::vector<float> heard;
    // Changes made before this call go unrecorded, so tests set up their range first.
    void listen() {
        slider.addValueChangedListener([this](float v) { heard.push_back(v); });
    }
};

TEST_F(UiSliderTest, ValueIsClampedToTheRangeAndRoundedForWholeNumbers) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    // Rounding comes before the final clamp: 0.9 in 0.2..0.8 rounds to 1 and then clamps to 0.8,
    // so the range wins over whole numbers. A reversed range of 10 to 2 still gives a defined
    // result.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0},     {0, 1, false, 7, 1},
        {2, 10, true, 4.4f, 4},      {2, 10, true, 4.6f, 5},   {2, 10, true, 11, 10},
        {2, 10, true, -1, 2},        {10, 2, false, 0, 2},     {0.2f, 0.8f, true, 0.9f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "] whole " << c.whole << " set " << c.set);
        UiSlider& s = world.createObject("S").addComponent<UiSlider>();
        // The maximum is still its default of 1 here, so a minimum of 2 briefly reverses the
        // range, which must not spoil the final result.
        s.setMinValue(c.min);
        s.setMaxValue(c.max);
        s.setWholeNumbers(c.whole);
        s.setValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.expected);
        s.setValueWithoutNotify(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.expected);
    }
}

TEST_F(UiSliderTest, NotifiesOnlyWhenTheClampedValueChanges) {
    listen();
    slider.setValue(0.5f);
    slider.setValue(0.5f);  // same value
    slider.setValue(3);     // clamps to 1
    slider.setValue(9);     // clamps to 1 again: no change
    slider.setValueWithoutNotify(0.2f);
    // NaN is unequal to everything, itself included, so it would pass a plain "has it changed"
    // test; it is ignored and 0.2 stays.
    slider.setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider.value(), 0.2f);
    slider.setNormalizedValue(0);
    EXPECT_THAT(heard, ElementsAre(0.5f, 1.0f, 0.0f));
}

TEST_F(UiSliderTest, NarrowingTheRangeMovesTheValueAndNotifies) {
    // Raised first, or the 8 would be clamped to the default maximum of 1.
    slider.setMaxValue(10);
    slider.setValue(8);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.8f);
    listen();
    slider.setMaxValue(5);
    slider.setMaxValue(6);  // value 5 stays inside
    EXPECT_THAT(heard, ElementsAre(5.0f));
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 5.0f / 6.0f);
}

TEST_F(UiSliderTest, DataValuesOutsideTheRangeReadClamped) {
    load(R"({"objects": [{"name": "Bar", "components": [{"type": "UiSlider", "fields": {
        "value": 12.7, "minValue": 1, "maxValue": 10, "wholeNumbers": true, "interactable": false}}]}]})");
    UiSlider& bar = get<UiSlider>("Bar");
    // 12.7 rounds to 13 and is then clamped to 10.
    EXPECT_FLOAT_EQ(bar.value(), 10);
    EXPECT_FALSE(bar.interactable());
    heard.clear();
    bar.addValueChangedListener([this](float v) { heard.push_back(v); });
    bar.setValue(10.2f);  // still 10
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace shadeon::test
