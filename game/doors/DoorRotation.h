#pragma once
#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "doors/RotationTimelineData.h"
#include "math/Quat.h"

namespace shadeon::game {

// A door that turns about the vertical axis along a timeline of rotation blocks. The trigger
// zones ask for its next move (Rotate or Swing) and run the returned routine; the door queues
// nothing itself. Doors modelled as a centred box whose scale is their size (Native3DUnits and
// Centered) get a generated pivot object "Hinge" on their hinge edge at start-up, and every move
// turns that instead of the door.
//
// Angle conventions: AngleConvention 1 builds each yaw from the configured angle, 0 from its
// negation; any other value builds no start or end rotation (they keep their previous values).
class DoorRotation : public shadeon::Behaviour {
public:
    enum class PositionOfHinge : int32_t { Left = 0, Right = 1 };
    enum class ScaleOfDoor : int32_t { Native3DUnits = 0, Other = 1 };
    enum class PositionOfPivot : int32_t { Centered = 0, CorrectlyPositioned = 1 };
    enum class WayOfRotation : int32_t { Default = 0, Shortest = 1 };

    // ---- designer-set
    // The blocks in order; at least one is required.
    std::vector<RotationTimelineData> RotationTimeline;
    PositionOfHinge HingePosition = PositionOfHinge::Left;
    ScaleOfDoor DoorScale = ScaleOfDoor::Native3DUnits;
    PositionOfPivot PivotPosition = PositionOfPivot::Centered;
    // Read only when a pivot object is built.
    WayOfRotation RotationWay = WayOfRotation::Default;
    // Read by the trigger zones: turn the door back and restart the timeline when a collider leaves.
    bool ResetOnLeave = false;
    int32_t AngleConvention = 1;
    // Display names of the two conventions, indexed by value, and the values that belong to them.
    std::vector<std::string> AngleConventionNames{"Orrin's Door System", "Engine convention"};
    std::vector<int32_t> AngleConventionValues{0, 1};

    // ---- working state
    shadeon::Ref<shadeon::SceneObject> hinge;
    shadeon::Quat StartRotation{0, 0, 0, 0};
    shadeon::Quat EndRotation{0, 0, 0, 0};
    // Direction of the next Rotate move: 0 start to end, 1 end to start.
    int32_t RotationState = 0;
    shadeon::Quat RotationOffset{0, 0, 0, 0};
    // The door's local yaw at start-up. [Unit: degrees]
    float InitialYRotation = 0;
    shadeon::Quat SwingStart{0, 0, 0, 0};
    shadeon::Quat SwingMid{0, 0, 0, 0};
    shadeon::Quat SwingEnd{0, 0, 0, 0};
    int32_t CurrentRotationBlockIndex = 0;
    // Current swing pose: 1 front, 2 middle, 3 back (0 before start-up).
    int32_t SwingState = 0;
    // Moves completed within the current block.
    int32_t TimesRotated = 0;
    // True from the first step of a Rotate or Swing move to its end.
    bool RotationPending = false;
    bool ShortestWay = true;

    // One move of the current single or looped block between its initial and final angle; a
    // fresh routine each call, for the caller to start.
    shadeon::Routine Rotate();
    // One move of the current swing block between two of its three poses; `front` is true when
    // the player acts from the front side.
    shadeon::Routine Swing(bool front);
    bool DoorIsOpening() const { return TimesRotated % 2 == 0; }
    bool DoorIsClosing() const { return TimesRotated % 2 != 0; }
    std::string EditorIconPath() const { return "doorrotation"; }

    // True for doors that turn a generated pivot object (Native3DUnits and Centered).
    bool usesPivotObject() const {
        return DoorScale == ScaleOfDoor::Native3DUnits && PivotPosition == PositionOfPivot::Centered;
    }
    // The world position of the hinge point for a door at `position` with world yaw `yawDegrees`
    // and local scale `scale`: the middle of its edge on the hinge side.
    static shadeon::Vec3 hingePoint(PositionOfHinge side, shadeon::Vec3 position, float yawDegrees, shadeon::Vec3 scale);

    void onStart() override;

    static void describe(shadeon::ClassBuilder<DoorRotation>& c);

private:
    // yaw(signed(a)) into `out`; false (out untouched) for an unknown convention.
    bool conventionYaw(float degrees, shadeon::Quat& out) const;
    // The first block's starting pose angle (before the convention), by its type and SwingState.
    float startingAngle(const RotationTimelineData& first) const;
    // The transform a move turns: the pivot object's when the door has one, else its own.
    shadeon::Transform& moveTarget() const;
    void finishMove(int32_t timesMoveable);

    static shadeon::Routine rotateMove(shadeon::Ref<DoorRotation> door);
    static shadeon::Routine swingMove(shadeon::Ref<DoorRotation> door, bool front);
};

}  // namespace shadeon::game

SHADEON_ENUM_IN(shadeon::game, DoorRotation::PositionOfHinge, "Left", "Right");
SHADEON_ENUM_IN(shadeon::game, DoorRotation::ScaleOfDoor, "Native3DUnits", "Other");
SHADEON_ENUM_IN(shadeon::game, DoorRotation::PositionOfPivot, "Centered", "CorrectlyPositioned");
SHADEON_ENUM_IN(shadeon::game, DoorRotation::WayOfRotation, "Default", "Shortest");
