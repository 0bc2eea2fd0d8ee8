/*
 * Writes the device's address once, at start, into the text component on its own object, so a
 * later change of address does not show.
 */
#include "flow/CurrentIP.h"

#include "core/SceneObject.h"
#include "core/World.h"
#include "io/HostAddress.h"
#include "ui/UiText.h"

namespace shadeon::game {

using namespace shadeon;

std::string CurrentIP::GetLocalIP(const World* world) {
    const HostAddressLookup* lookup = world ? world->tryService<HostAddressLookup>() : nullptr;
    return firstIpv4Address(lookup ? *lookup : HostAddressLookup::system());
}

void CurrentIP::onStart() {
    // Without a text component no look-up is made.
    if (UiText* text = object().getComponent<UiText>())
        text->setText("当前IP：<color=red>" + GetLocalIP(&world()) + "</color>");
}

}  // namespace shadeon::game
