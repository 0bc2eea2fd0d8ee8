#pragma once
#include <initializer_list>
#include <string_view>

#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "physics/VolumeListener.h"

namespace shadeon::game {

// The shape every story and scare script shares: scene-object fields, filled by the designer or
// looked up by tag before the first frame (only active objects are found), and enter, stay and
// leave handlers on the script's trigger volume that switch objects on and off in a fixed
// order, whatever collider caused them.
//
// A field that holds no object (a look-up that found nothing, a field left empty, an object
// destroyed since) is skipped silently: the other switches of the list still happen.
class StoryTrigger : public shadeon::Behaviour, public shadeon::VolumeListener {
public:
    using ObjectRef = shadeon::Ref<shadeon::SceneObject>;

    static void describe(shadeon::ClassBuilder<StoryTrigger>& c) { c.name("StoryTrigger").base<shadeon::Behaviour>(); }

protected:
    // Sets each present object active (on) or inactive (off), in list order.
    static void on(std::initializer_list<shadeon::SceneObject*> objects) {
        for (shadeon::SceneObject* o : objects)
            if (o) o->setActive(true);
    }
    static void off(std::initializer_list<shadeon::SceneObject*> objects) {
        for (shadeon::SceneObject* o : objects)
            if (o) o->setActive(false);
    }
    // The active object carrying `tag`, or null.
    shadeon::SceneObject* lookUp(std::string_view tag) const;
};

}  // namespace shadeon::game
