/*
 * Turns collider events on a zone into door moves and sounds. Entering looks up the door, its
 * sound and the player's detection component; staying tests the conditions against them and starts
 * at most one move per call; leaving can turn the door back and restart its timeline. Staying and
 * leaving therefore rely on an earlier enter. The zone shares its state with the door through
 * RotationPending, the block index and the move count, which decide whether a zone may act and in
 * which direction.
 */
#include "doors/DoorTrigger.h"

#include "core/Behaviour.h"
#include "core/ClassRegistry.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "doors/DoorAttributes.h"
#include "doors/DoorDetection.h"
#include "doors/DoorRotation.h"
#include "doors/DoorSound.h"
#include "doors/RotationTools.h"
#include "input/Input.h"
#include "physics/Collider.h"

namespace shadeon::game {

namespace {
// Code points of a UTF-8 string: every byte that does not continue a sequence starts one.
std::size_t codePoints(const std::string& s) {
    // "é" is the bytes C3 A9. A9 masked with C0 gives 80, so only C3 counts and the result is 1.
    std::size_t n = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

enum class ZoneKind { Move, Open, Close, Front, Back, None };

// The match is exact, including case and the space, so renaming a zone object changes what it
// does.
ZoneKind kindOf(const std::string& name) {
    if (name == "Move Trigger") return ZoneKind::Move;
    if (name == "Open Trigger") return ZoneKind::Open;
    if (name == "Close Trigger") return ZoneKind::Close;
    if (name == "Front Trigger") return ZoneKind::Front;
    if (name == "Back Trigger") return ZoneKind::Back;
    return ZoneKind::None;
}
}  // namespace

std::string DoorTrigger::EditorIconPath() const { return object().name(); }

void DoorTrigger::onStart() {
    // A negative index means the layer does not exist; the object then keeps its layer and only an
    // error is logged.
    const int layer = world().layers().layerOf("Trigger Zones");
    if (layer >= 0)
        object().setLayer(layer);
    else
        log().error("DoorTrigger on '" + object().path() + "': no layer named \"Trigger Zones\"");
    if (HasScript && !shadeon::ClassRegistry::global().find(Script))
        log().error("DoorTrigger on '" + object().path() + "': Script names no component type: \"" + Script + "\"");
}

void DoorTrigger::onVolumeEnter(shadeon::Collider&) {
    shadeon::Transform* parent = transform().parent();
    shadeon::Transform* grandparent = parent ? parent->parent() : nullptr;
    // The door is searched for from two levels above the zone, while the sound is searched for
    // from the root of the whole hierarchy. Either reference ends up null when its search finds
    // nothing.
    _doorrotation = grandparent ? grandparent->object().getComponentInChildren<DoorRotation>() : nullptr;
    _doorsound = transform().root().object().getComponentInChildren<DoorSound>();
    shadeon::SceneObject* player = world().findByTag("Player");
    _doordetection = player ? player->getComponent<DoorDetection>() : nullptr;
}

bool DoorTrigger::buttonHeld() {
    const shadeon::Input& input = world().service<shadeon::Input>();
    if (Character.empty()) return false;
    // This test comes before the key lookup, so "E" means the "Fire1" button and never the E key,
    // whereas a longer name goes on to keyFromName.
    if (codePoints(Character) == 1) return input.button("Fire1");
    if (auto key = shadeon::keyFromName(Character)) return input.key(*key);
    // This method runs on every evaluated stay call, so the flag limits the error to one per zone.
    if (!reportedUnknownKey_) {
        reportedUnknownKey_ = true;
        log().error("DoorTrigger on '" + object().path() + "': no key named \"" + Character + "\"");
    }
    return false;
}

bool DoorTrigger::carriesScript(const shadeon::SceneObject& o) const {
    for (const auto& c : o.components())
        if (c->classInfo().name == Script) return true;
    return false;
}

void DoorTrigger::onVolumeStay(shadeon::Collider& other) {
    // The prompt check comes before the early return below, so it goes on while the door moves or
    // another block is current. It needs the detection component found on enter.
    if (LookObject) _doordetection->CheckUIPrompts(LookObject);
    DoorRotation& door = *_doorrotation;  // a zone without a door fails here, with an error in the log
    // An index equal to the block count means the timeline is finished: with two blocks, index 2
    // stops every zone, whatever its Id.
    if (door.RotationPending || door.CurrentRotationBlockIndex >= static_cast<int32_t>(door.RotationTimeline.size()) ||
        Id != door.CurrentRotationBlockIndex)
        return;

    shadeon::SceneObject& o = other.object();
    // A condition that is switched off counts as met.
    CorrectTag = !HasTag || o.tag() == PlayerTag;
    CorrectName = !HasName || o.name() == PlayerName;
    CorrectView = !IsLookingAt || _doordetection->CheckIfLookingAt(LookObject);
    CorrectButton = HasPressed ? buttonHeld() : true;
    CorrectScript = !HasScript || carriesScript(o);
    CorrectObject = !IsSpecificObject || &o == IsObject.get();
    // The button is left out on purpose of this sum: the locked sound needs to tell "button held,
    // but something else fails" from "button not held".
    AllGood = CorrectTag && CorrectName && CorrectView && CorrectScript && CorrectObject;

    const ZoneKind kind = kindOf(object().name());
    // The parity of the moves completed in the current block stands for the door's position: 0 or
    // 2 is closed, 1 or 3 is open.
    const bool closed = door.TimesRotated % 2 == 0;
    if (AllGood && CorrectButton) {
        // Stays invalid when the zone has nothing to ask for, such as an Open zone at an open
        // door; then neither a move nor a sound starts.
        shadeon::Routine move;
        switch (kind) {
            case ZoneKind::Move: move = door.Rotate(); break;
            case ZoneKind::Open: if (closed) move = door.Rotate(); break;
            case ZoneKind::Close: if (!closed) move = door.Rotate(); break;
            case ZoneKind::Front: move = door.Swing(true); break;
            case ZoneKind::Back: move = door.Swing(false); break;
            case ZoneKind::None: break;
        }
        if (move.valid()) {
            if (_doorsound) PlaySoundStart();
            move_ = startRoutine(std::move(move));
            // Kept apart from _doorrotation, which the next enter looks up again, so that
            // stopScheduled clears the flag on the door that was really moving.
            movedDoor_ = &door;
            // Called as soon as the move has been started, not when it ends; the slot's offset
            // delays the sound.
            if (_doorsound) PlaySoundEnd();
        }
    }
    // Only a zone that could have moved the door now may sound locked. Front and Back zones never
    // do.
    const bool locks = kind == ZoneKind::Move || (kind == ZoneKind::Open && closed) || (kind == ZoneKind::Close && !closed);
    if (_doorsound && !AllGood && CorrectButton && locks) {
        _doorsound->Play("locked");
        AllGood = false;
    }
}

// Looks only on the door's own object, unlike _doorsound, which may come from anywhere in the
// hierarchy. The start and end sounds use this one, the locked sound uses _doorsound.
DoorSound* DoorTrigger::doorObjectSound() const {
    return _doorrotation ? _doorrotation->object().getComponent<DoorSound>() : nullptr;
}

void DoorTrigger::PlaySoundStart() {
    DoorSound* sound = doorObjectSound();
    if (!sound) return;
    switch (kindOf(object().name())) {
        case ZoneKind::Move:
        case ZoneKind::Front: sound->Play("opening"); break;
        case ZoneKind::Back: sound->Play("closing"); break;
        // Open and Close zones go by the move count: after one completed move the next one is
        // "closing".
        default: sound->Play(_doorrotation->DoorIsClosing() ? "closing" : "opening"); break;
    }
}

void DoorTrigger::PlaySoundEnd() {
    DoorSound* sound = doorObjectSound();
    if (!sound) return;
    switch (kindOf(object().name())) {
        case ZoneKind::Move:
        case ZoneKind::Front: sound->Play("opened"); break;
        case ZoneKind::Back: sound->Play("closed"); break;
        default: sound->Play(_doorrotation->DoorIsClosing() ? "closed" : "opened"); break;
    }
}

void DoorTrigger::onVolumeLeave(shadeon::Collider&) {
    DoorRotation& door = *_doorrotation;
    if (!door.ResetOnLeave) return;
    using OrrinDoorSystem::RotationTools;
    if (!door.RotationTimeline.empty()) {
        const RotationTimelineData& first = door.RotationTimeline[0];
        const float y = door.InitialYRotation;
        // A door with its own correct pivot is turned back only from its end pose, and its
        // start-up yaw enters the angles. With a yaw of 90, InitialAngle 0 and FinalAngle 90,
        // convention 0 passes 0 and -90, any other passes -180 and -90.
        if (door.PivotPosition == DoorRotation::PositionOfPivot::CorrectlyPositioned &&
            door.transform().rotation() == door.EndRotation * door.RotationOffset) {
            const bool package = door.AngleConvention == 0;
            const float start = package ? first.FinalAngle - y : -y - first.FinalAngle;
            const float end = package ? first.InitialAngle - y : -first.InitialAngle - y;
            startRoutine(RotationTools::Rotate(door.object(), start, end, 2, false, 0, door.ShortestWay));
        } else if (door.PivotPosition == DoorRotation::PositionOfPivot::Centered && door.usesPivotObject() && door.hinge &&
                   door.transform().parent() == &door.hinge->transform()) {
            // Only a door that hangs on its generated hinge turns back by it; for any other
            // centred door the parent is the assembly, which must stay where it is.
            shadeon::Transform* pivot = door.transform().parent();
            if (pivot->rotation() == door.EndRotation) {
                const bool package = door.AngleConvention == 0;
                // The start-up yaw plays no part for the pivot: with InitialAngle 0 and FinalAngle
                // 90, convention 0 passes 90 and 0, any other -90 and 0.
                const float start = package ? first.FinalAngle : -first.FinalAngle;
                const float end = package ? first.InitialAngle : -first.InitialAngle;
                startRoutine(RotationTools::Rotate(pivot->object(), start, end, 2, false, 0, door.ShortestWay));
            }
        }
    }
    // A pending flag without a move of this zone behind it would keep the door deaf for ever.
    if (!isRoutineRunning(move_)) door.RotationPending = false;
    // Done even when no turn back was started, so the zones of block 0 can act again.
    door.CurrentRotationBlockIndex = 0;
    door.TimesRotated = 0;
}

void DoorTrigger::stopScheduled() {
    // Must be read before the base call, which stops the routine; afterwards a cut move could not
    // be told from a finished one.
    const bool cut = isRoutineRunning(move_);
    Behaviour::stopScheduled();
    if (cut && movedDoor_) movedDoor_->RotationPending = false;
    if (cut) movedDoor_ = nullptr;
}

void DoorTrigger::describe(shadeon::ClassBuilder<DoorTrigger>& c) {
    using T = DoorTrigger;
    // Only the designer-set fields are registered; the condition results and looked-up references
    // are rebuilt while the zone runs.
    c.name("DoorTrigger").base<shadeon::Behaviour>();
    c.field("Id", &T::Id).field("ColliderType", &T::ColliderType);
    c.field("HasTag", &T::HasTag).field("PlayerTag", &T::PlayerTag).attribute(TagSelectorAttribute());
    c.field("HasName", &T::HasName).field("PlayerName", &T::PlayerName);
    c.field("IsLookingAt", &T::IsLookingAt).field("LookObject", &T::LookObject);
    c.field("HasPressed", &T::HasPressed).field("Character", &T::Character);
    c.field("HasScript", &T::HasScript).field("Script", &T::Script);
    c.field("IsSpecificObject", &T::IsSpecificObject).field("IsObject", &T::IsObject);
    c.field("ShowTriggerZones", &T::ShowTriggerZones);
}

}  // namespace shadeon::game
