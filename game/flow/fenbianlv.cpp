/*
 * Scales whatever resolution the device settings report at scene start, and leaves the screen as
 * it is when there are none.
 */
#include "flow/fenbianlv.h"

#include "core/DeviceSettings.h"
#include "core/Log.h"
#include "core/World.h"

namespace shadeon::game {

void fenbianlv::onStart() {
    auto* settings = world().tryService<shadeon::DeviceSettings>();
    if (!settings) {
        log().error("fenbianlv: no screen settings");
        return;
    }
    const shadeon::Resolution r = settings->resolution();
    // The casts drop the fraction: 1366 x 768 becomes 1092 x 614.
    settings->setResolution(static_cast<int>(r.width * 0.8f), static_cast<int>(r.height * 0.8f), true);
}

}  // namespace shadeon::game
