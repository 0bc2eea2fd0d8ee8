/*
 * Overlays device settings on a RenderQuality passed by value, so the caller's object is untouched
 * and fields not assigned here keep the values passed in.
 */
#include "render/RenderQuality.h"

#include <algorithm>

#include "core/DeviceSettings.h"

namespace shadeon {

RenderQuality renderQualityFrom(const DeviceSettings& s, RenderQuality q) {
    q.mipLimit = s.textureMipLimit();
    switch (s.anisotropic()) {
        case AnisotropicMode::Off: q.anisotropy = 1; break;
        case AnisotropicMode::PerTexture: q.anisotropy = 1; break;  // our textures ask for none
        case AnisotropicMode::ForcedOn: q.anisotropy = 16; break;
    }
    // A setting of 0 becomes 1, so the result is never below one.
    q.antiAliasing = std::max(1, s.antiAliasing());
    q.shadowCascades = s.shadowCascades();
    q.verticalSync = s.vSyncCount() > 0;
    return q;
}

}  // namespace shadeon
