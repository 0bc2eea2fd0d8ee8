#pragma once
#include <string>

#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "physics/VolumeListener.h"

namespace shadeon::game {

class DoorDetection;
class DoorRotation;
class DoorSound;

// A trigger zone of a door. While a collider stays inside, the zone checks its conditions and,
// when they and the button hold, asks the door for its next move and plays the door's sounds;
// with the button held and another condition failing it plays the "locked" sound. The zone's
// own object name decides the request: "Move Trigger" (Rotate), "Open Trigger" (Rotate while
// closed), "Close Trigger" (Rotate while open), "Front Trigger" / "Back Trigger" (Swing from
// that side); any other name makes none.
//
// Scene arrangement: the zone is a grandchild of the door assembly's root, whose subtree holds
// the door's DoorRotation (and DoorSound on the same object); the player carries DoorDetection.
// The move and reset routines run on this zone and stop with it. A move cut short that way
// clears the door's RotationPending, so the door does not stay ajar and deaf; the leave reset
// clears it too when none of this zone's moves runs. The counters stay as they were.
class DoorTrigger : public shadeon::Behaviour, public shadeon::VolumeListener {
public:
    enum class TypeOfCollider : int32_t { Cubic = 0, Spherical = 1 };

    // ---- designer-set
    // The door's rotation block this zone serves.
    int32_t Id = 0;
    // Which of the object's two volumes the zone is meant to use; editor only.
    TypeOfCollider ColliderType = TypeOfCollider::Cubic;
    bool HasTag = false;
    std::string PlayerTag = "Untagged";
    bool HasName = false;
    std::string PlayerName;
    bool IsLookingAt = false;
    // Object the player must look at; also enables the look prompt.
    shadeon::Ref<shadeon::SceneObject> LookObject;
    bool HasPressed = false;
    // One character (one UTF-8 code point, "é" too): the "Fire1" button; two or more: the key of
    // that name; empty: never held.
    std::string Character;
    bool HasScript = false;
    // A component type name, matched exactly against the types on the collider's object.
    std::string Script;
    bool IsSpecificObject = false;
    shadeon::Ref<shadeon::SceneObject> IsObject;
    bool ShowTriggerZones = false;

    // ---- working state: the condition results of the last evaluation
    bool CorrectTag = false;
    bool CorrectName = false;
    bool CorrectView = false;
    bool CorrectButton = false;
    bool CorrectScript = false;
    bool CorrectObject = false;
    bool AllGood = true;
    shadeon::Ref<DoorRotation> _doorrotation;
    shadeon::Ref<DoorDetection> _doordetection;
    shadeon::Ref<DoorSound> _doorsound;

    // Play the door's start or end sound for this zone's kind, if its door object has a DoorSound.
    void PlaySoundStart();
    void PlaySoundEnd();
    std::string EditorIconPath() const;

    void onStart() override;
    void onVolumeEnter(shadeon::Collider& other) override;
    void onVolumeStay(shadeon::Collider& other) override;
    void onVolumeLeave(shadeon::Collider& other) override;
    void stopScheduled() override;

    static void describe(shadeon::ClassBuilder<DoorTrigger>& c);

private:
    bool buttonHeld();
    bool carriesScript(const shadeon::SceneObject& o) const;
    DoorSound* doorObjectSound() const;
    bool reportedUnknownKey_ = false;
    // The last move this zone started, and its door.
    shadeon::RoutineId move_;
    shadeon::Ref<DoorRotation> movedDoor_;
};

}  // namespace shadeon::game

SHADEON_ENUM_IN(shadeon::game, DoorTrigger::TypeOfCollider, "Cubic", "Spherical");
