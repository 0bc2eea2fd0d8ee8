#include "flow/endzhong.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Time.h"

namespace shadeon::game {

using namespace shadeon;

namespace {
// An unassigned object is skipped rather than failing every frame.
void setActive(const Ref<SceneObject>& o, bool active) {
    if (o) o->setActive(active);
}
}  // namespace

void endzhong::onFrame() {
    setActive(CA, false);
    setActive(CA2, false);
    setActive(end, false);
    times = times - time().frameTime();
    if (times < 5) {
        setActive(sheng, true);
        if (times < 0) setActive(end, true);
    }
}

}  // namespace shadeon::game
