#pragma once

namespace shadeon {

class DeviceSettings;

// The renderer's quality settings, which the options menus change at run time. Values out of
// range are clamped where they are used.
struct RenderQuality {
    int mipLimit = 0;         // texture mip levels skipped from the top (0 full size) [Limit: 0..4]
    int anisotropy = 1;       // anisotropic filtering level (1 off) [Limit: 1..16]
    int antiAliasing = 1;     // samples per pixel of the drawing target (1 off) [Limit: 1, 2, 4, 8]
    int shadowCascades = 1;   // 0 draws no shadows; the spot-light shadow uses one map [Limit: 0..4]
    int shadowMapSize = 1024; // [Unit: px] [Limit: 256..4096]
    bool verticalSync = true; // a window waits for the display's refresh when presenting

    bool operator==(const RenderQuality&) const = default;
};

// The renderer's share of the device settings: their mip limit, anisotropic mode (per texture
// leaves each texture its own level, which is none for ours; forced on is 16), samples per
// pixel, shadow cascades and vertical sync; the shadow map size comes from `base`.
RenderQuality renderQualityFrom(const DeviceSettings& settings, RenderQuality base = {});

}  // namespace shadeon
