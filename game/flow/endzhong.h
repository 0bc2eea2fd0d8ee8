#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace shadeon::game {

// The timed ending: CA and CA2 are kept off, "sheng" comes on for the last 5 of 28 seconds and
// "end" is switched on once the time has run out.
class endzhong : public shadeon::Behaviour {
public:
    shadeon::Ref<shadeon::SceneObject> CA;
    shadeon::Ref<shadeon::SceneObject> CA2;
    shadeon::Ref<shadeon::SceneObject> sheng;
    shadeon::Ref<shadeon::SceneObject> end;

    void onFrame() override;
    float secondsLeft() const { return times; }

    static void describe(shadeon::ClassBuilder<endzhong>& c) {
        c.name("endzhong").base<shadeon::Behaviour>();
        c.field("CA", &endzhong::CA).field("CA2", &endzhong::CA2).field("sheng", &endzhong::sheng).field("end", &endzhong::end);
    }

private:
    float times = 28.0f;
};

}  // namespace shadeon::game
