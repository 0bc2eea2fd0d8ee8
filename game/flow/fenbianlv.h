#pragma once
#include "core/Core.h"
#include "core/DeviceSettings.h"

// Lowers the screen to 80 % of its resolution (each side truncated to whole pixels), full
// screen, when its scene starts.
class fenbianlv : public shadeon::Behaviour {
public:
    void onStart() override {
        auto* settings = world().tryService<shadeon::DeviceSettings>();
        if (!settings) {
            log().error("fenbianlv: no screen settings");
            return;
        }
        const shadeon::Resolution r = settings->resolution();
        settings->setResolution(static_cast<int>(r.width * 0.8f), static_cast<int>(r.height * 0.8f), true);
    }
    static void describe(shadeon::ClassBuilder<fenbianlv>& c) { c.name("fenbianlv").base<shadeon::Behaviour>(); }
};
