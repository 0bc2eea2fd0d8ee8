#include "horror/PickUp.h"

#include "core/SceneObject.h"
#include "core/Time.h"
#include "horror/Switches.h"

namespace shadeon::game {

void PickUp::onVolumeEnter(shadeon::Collider& other) {
    if (!horrorfx::activeInScene(item) || other.object().tag() != tag) return;
    horrorfx::switchOff({item});
    horrorfx::switchOn({give});
    givenFrame_ = time().frameCount();
}

void PickUp::onFrame() {
    // `give` stays on through the frame of the pickup and goes off in the next one.
    if (givenFrame_ < 0 || time().frameCount() <= givenFrame_) return;
    horrorfx::switchOff({give});
    givenFrame_ = -1;
}

}  // namespace shadeon::game
