#pragma once
#include <cstdint>
#include <string>

#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "physics/Collider.h"
#include "physics/VolumeListener.h"

namespace shadeon::game {

// A level designer's pickup on a trigger volume that stays in the level: while `item` (the thing
// lying there, usually a child) is active in the scene, a collider of an object tagged `tag`
// entering the volume takes it: `item` goes off and `give` comes on for one frame, so a script
// that watches `give` (the battery light's `power`) sees one pickup.
class PickUp : public shadeon::Behaviour, public shadeon::VolumeListener {
public:
    std::string tag = "Player";
    shadeon::Ref<shadeon::SceneObject> item;
    shadeon::Ref<shadeon::SceneObject> give;

    void onVolumeEnter(shadeon::Collider& other) override;
    void onFrame() override;

    static void describe(shadeon::ClassBuilder<PickUp>& c) {
        c.name("PickUp").base<shadeon::Behaviour>();
        c.field("tag", &PickUp::tag).field("item", &PickUp::item).field("give", &PickUp::give);
    }

private:
    int64_t givenFrame_ = -1;
};

}  // namespace shadeon::game
