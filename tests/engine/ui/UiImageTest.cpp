/*
 * Checks the image components' data: pictures are given by name or null, colours as hex text, and
 * the fill amount is held between 0 and 1, whether it comes from scene data or from the setter.
 */
#include "UiTestSupport.h"
#include "ui/UiImage.h"
#include "ui/UiRawImage.h"

namespace shadeon::test {
namespace {

using ::testing::HasSubstr;

class UiImageTest : public UiFixture {};

TEST_F(UiImageTest, PicturesComeFromDataByName) {
    load(R"({"objects": [
        {"name": "Logo", "components": [{"type": "UiImage", "fields": {"picture": "logo", "color": "#FF000080", "fillAmount": 3}}]},
        {"name": "Blank", "components": [{"type": "UiRawImage", "fields": {"picture": null}}]}]})");
    UiImage& logo = get<UiImage>("Logo");
    ASSERT_NE(logo.picture(), nullptr);
    EXPECT_EQ(logo.picture()->name, "logo");
    EXPECT_EQ(logo.picture()->frame, -1);
    // The last hex pair is the alpha: 80 is 128 of 255, about 0.5.
    EXPECT_EQ(logo.color(), (Color{1, 0, 0, 128.0f / 255.0f}));
    EXPECT_FLOAT_EQ(logo.fillAmount(), 1);  // clamped when read
    EXPECT_EQ(get<UiRawImage>("Blank").picture(), nullptr);

    EXPECT_THAT(refusal(R"({"objects": [{"name": "Bad", "components": [{"type": "UiRawImage", "fields": {"picture": 7}}]}]})"),
                HasSubstr("field \"picture\": expected a picture name or null"));
}

TEST_F(UiImageTest, FillAmountStaysInsideZeroToOne) {
    UiImage& bar = world.createObject("Bar").addComponent<UiImage>();
    // Each pair holds the value set and the value expected back: -1 becomes 0, 2 becomes 1, and
    // the bound 1 itself is kept.
    const float cases[][2] = {{0.4f, 0.4f}, {-1, 0}, {2, 1}, {1, 1}};
    for (const auto& c : cases) {
        bar.setFillAmount(c[0]);
        EXPECT_FLOAT_EQ(bar.fillAmount(), c[1]) << c[0];
    }
}

}  // namespace
}  // namespace shadeon::test
