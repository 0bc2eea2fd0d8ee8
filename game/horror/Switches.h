#pragma once
#include <initializer_list>

#include "core/SceneObject.h"

namespace shadeon::game {

// Sets each present object active (switchOn) or inactive (switchOff), in list order; absent
// objects (a field left empty, an object destroyed since) are skipped. The timed presentation
// and ambience scripts switch their designer-set objects with these.
namespace horrorfx {

inline void switchOn(std::initializer_list<shadeon::SceneObject*> objects) {
    for (shadeon::SceneObject* o : objects)
        if (o) o->setActive(true);
}
inline void switchOff(std::initializer_list<shadeon::SceneObject*> objects) {
    for (shadeon::SceneObject* o : objects)
        if (o) o->setActive(false);
}
// Active in the scene: its own flag and every parent's.
inline bool activeInScene(const shadeon::SceneObject* o) { return o && o->activeInHierarchy(); }

}  // namespace horrorfx

}  // namespace shadeon::game
