/*
 * Checks that device settings pull values into range, refuse unusable ones and notify listeners of
 * real changes only. A table drives the integer settings through setter and getter pairs, while
 * volume, resolution and quality levels are tested directly. The listener test keeps one running
 * count, so each expected number depends on the calls before it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/DeviceSettings.h"

namespace {

using namespace shadeon;

TEST(DeviceSettingsTest, ValuesStayWithinTheirLimits) {
    // The lambdas below capture nothing, so they convert to these plain function pointers.
    struct Case {
        const char* what;
        void (*set)(DeviceSettings&, int);
        int (*get)(const DeviceSettings&);
        int in, out;
    };
    auto aa = [](DeviceSettings& s, int v) { s.setAntiAliasing(v); };
    auto aaGet = [](const DeviceSettings& s) { return s.antiAliasing(); };
    auto mip = [](DeviceSettings& s, int v) { s.setTextureMipLimit(v); };
    auto mipGet = [](const DeviceSettings& s) { return s.textureMipLimit(); };
    auto vs = [](DeviceSettings& s, int v) { s.setVSyncCount(v); };
    auto vsGet = [](const DeviceSettings& s) { return s.vSyncCount(); };
    auto sc = [](DeviceSettings& s, int v) { s.setShadowCascades(v); };
    auto scGet = [](const DeviceSettings& s) { return s.shadowCascades(); };
    const Case table[] = {
        {"aa 1 is off", aa, aaGet, 1, 0},   {"aa 3 rounds down", aa, aaGet, 3, 2}, {"aa 8", aa, aaGet, 8, 8},
        {"aa 64", aa, aaGet, 64, 8},        {"aa negative", aa, aaGet, -2, 0},     {"mip -1", mip, mipGet, -1, 0},
        {"mip 9", mip, mipGet, 9, 4},       {"vsync 7", vs, vsGet, 7, 4},          {"cascades -3", sc, scGet, -3, 0},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        // Each row starts from default settings, so no result depends on the row before.
        DeviceSettings s;
        c.set(s, c.in);
        EXPECT_EQ(c.get(s), c.out);
    }
    DeviceSettings s;
    s.setMasterVolume(2);
    EXPECT_EQ(s.masterVolume(), 1);
    // NaN fails every ordered comparison, so it needs its own check: it has to end as silence, not
    // as NaN.
    s.setMasterVolume(std::nanf(""));
    EXPECT_EQ(s.masterVolume(), 0);
    // A zero width refuses the whole call, and the previous resolution stays.
    EXPECT_FALSE(s.setResolution(0, 720, true));
    EXPECT_EQ(s.resolution(), (Resolution{1920, 1080}));
    s.setSupportedResolutions({{0, 0}, {640, 480}});
    EXPECT_EQ(s.supportedResolutions(), (std::vector<Resolution>{{640, 480}}));
}

TEST(DeviceSettingsTest, ListenersHearEachChangeOnceAndAQualitySwitchAsOne) {
    DeviceSettings s;
    int notes = 0;
    const int id = s.addListener([&](const DeviceSettings&) { ++notes; });
    s.setShadowCascades(3);
    s.setShadowCascades(3);  // no change, no note
    EXPECT_EQ(notes, 1);
    ASSERT_TRUE(s.setQualityLevel(3));
    // The switch sets several values but adds a single note, taking the count from 1 to 2.
    EXPECT_EQ(notes, 2);
    EXPECT_EQ(s.antiAliasing(), s.qualityLevels()[3].antiAliasing);
    EXPECT_EQ(s.anisotropic(), AnisotropicMode::ForcedOn);
    // Without the costly changes the anti-aliasing stays.
    ASSERT_TRUE(s.setQualityLevel(0, false));
    // Level 0 was applied with the costly changes held back: anti-aliasing still has level 3's
    // value, while the mip limit below follows level 0.
    EXPECT_EQ(s.antiAliasing(), s.qualityLevels()[3].antiAliasing);
    EXPECT_EQ(s.textureMipLimit(), s.qualityLevels()[0].textureMipLimit);
    EXPECT_FALSE(s.setQualityLevel(4));
    EXPECT_FALSE(s.setQualityLevel(-1));
    EXPECT_EQ(s.qualityLevel(), 0);
    s.removeListener(id);
    s.setSoftVegetation(!s.softVegetation());
    // The third note came from the switch to level 0. The two refused levels and the change after
    // removal added none.
    EXPECT_EQ(notes, 3);
}

}  // namespace
