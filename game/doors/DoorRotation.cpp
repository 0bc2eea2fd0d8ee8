/*
 * Turns a door through the blocks of its timeline, either directly or through a hinge object
 * placed at its edge. onStart has to run first: it records the door's own yaw, sets the starting
 * pose and builds the hinge. After that Rotate and Swing return coroutines that copy the current
 * block, turn the target a little each frame and end in finishMove, which counts the move and
 * steps to the next block. RotationPending is true while a move runs.
 */
#include "doors/DoorRotation.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "core/Behaviour.h"
#include "core/Log.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "doors/DoorMoveTimer.h"
#include "doors/RotationTools.h"

namespace shadeon::game {

using shadeon::Quat;
using shadeon::Vec3;
using OrrinDoorSystem::RotationTools;

namespace {
// The package computes the hinge point with this value of pi.
constexpr float kDoorPi = 3.1415927f;

// Returns the exception instead of throwing it, so onStart can log its text while the move
// routines throw it.
std::out_of_range blockOutOfRange(int32_t index, std::size_t count) {
    return std::out_of_range("DoorRotation: rotation block " + std::to_string(index) + " is outside the timeline of " +
                             std::to_string(count) + " blocks");
}
}  // namespace

// Convention 1 takes the angle as it is and 0 negates it, so 90 gives a yaw of 90 or -90. With
// another value out keeps its old content and the result is false.
bool DoorRotation::conventionYaw(float degrees, Quat& out) const {
    if (AngleConvention == 1) {
        out = RotationTools::yaw(degrees);
        return true;
    }
    if (AngleConvention == 0) {
        out = RotationTools::yaw(-degrees);
        return true;
    }
    return false;
}

float DoorRotation::startingAngle(const RotationTimelineData& first) const {
    if (first.RotationType != RotationTimelineData::TypeOfRotation::SwingRotation) return first.InitialAngle;
    // The swing pose is 1 for front, 2 for middle and 3 for back; other numbers count as front.
    switch (SwingState) {
        case 2: return first.MiddleAngle;
        case 3: return first.BackAngle;
        default: return first.FrontAngle;
    }
}

// Steps half the door's width from its centre along the longer horizontal side, turned by the yaw.
// A door at the origin with scale x 1 and z 0.1 has its left hinge at (-0.5, 0, 0) for yaw 0 and
// at about (0, 0, 0.5) for yaw 90. Equal sides use the z branch.
Vec3 DoorRotation::hingePoint(PositionOfHinge side, Vec3 p, float yawDegrees, Vec3 scale) {
    const float c = std::cos(yawDegrees * kDoorPi / 180), s = std::sin(yawDegrees * kDoorPi / 180);
    const bool left = side == PositionOfHinge::Left;
    if (scale.x > scale.z) {
        const float hx = scale.x / 2;
        return left ? Vec3{p.x - c * hx, p.y, p.z + s * hx} : Vec3{p.x + c * hx, p.y, p.z - s * hx};
    }
    const float hz = scale.z / 2;
    return left ? Vec3{p.x + s * hz, p.y, p.z + c * hz} : Vec3{p.x - s * hz, p.y, p.z - c * hz};
}

void DoorRotation::onStart() {
    if (RotationTimeline.empty()) {
        log().error("DoorRotation on '" + object().path() + "': " + blockOutOfRange(0, 0).what());
        return;
    }
    const RotationTimelineData& first = RotationTimeline[0];
    // The enumeration value is shifted by one to match the pose numbers that startingAngle and
    // swingMove use.
    SwingState = static_cast<int32_t>(first.InitialState) + 1;

    InitialYRotation = transform().localEuler().y;
    // The yaw the door was placed with is kept, so the block's angles add to it when the door
    // turns directly.
    RotationOffset = RotationTools::yaw(InitialYRotation);

    Quat pose;
    const bool hasPose = conventionYaw(startingAngle(first), pose);
    if (PivotPosition == PositionOfPivot::CorrectlyPositioned && hasPose) transform().setRotation(pose * RotationOffset);
    if (!usesPivotObject()) return;

    shadeon::Transform* parent = transform().parent();
    shadeon::SceneObject& pivot = world().createObject("Hinge", parent);
    hinge = &pivot;
    ShortestWay = RotationWay == WayOfRotation::Shortest;

    // The hinge is placed before the door becomes its child, so later turns carry the door around
    // its edge and not its centre.
    pivot.transform().setPosition(hingePoint(HingePosition, transform().position(), transform().euler().y,
                                             transform().localScale()));
    // An unknown convention builds no starting pose; the pivot then starts at yaw 0.
    const float y0 = AngleConvention == 1 ? startingAngle(first) : AngleConvention == 0 ? -startingAngle(first) : 0;
    transform().setParent(&pivot.transform(), true);
    // Read after the change of parent, so these are the door's angles relative to the hinge.
    const Vec3 local = transform().localEuler();
    pivot.transform().setLocalEuler({local.x, y0, local.z});
}

shadeon::Transform& DoorRotation::moveTarget() const {
    if (usesPivotObject() && hinge) return hinge->transform();
    return transform();
}

// Counts a finished move. With a limit of 2 the second move resets the count and steps to the next
// block; a limit of 0 never leaves the block. After the last block the index equals the timeline's
// size, which both routines reject with out_of_range.
void DoorRotation::finishMove(int32_t timesMoveable) {
    TimesRotated += 1;
    if (timesMoveable != 0 && TimesRotated == timesMoveable) {
        TimesRotated = 0;
        CurrentRotationBlockIndex += 1;
    }
    RotationPending = false;
}

shadeon::Routine DoorRotation::Rotate() { return rotateMove(this); }

shadeon::Routine DoorRotation::Swing(bool front) { return swingMove(this, front); }

shadeon::Routine DoorRotation::rotateMove(shadeon::Ref<DoorRotation> door) {
    // This plain reference serves only up to the first wait; afterwards the code goes through
    // door, which can be tested.
    DoorRotation& d = *door;
    d.RotationPending = true;
    if (d.CurrentRotationBlockIndex < 0 || static_cast<std::size_t>(d.CurrentRotationBlockIndex) >= d.RotationTimeline.size())
        throw blockOutOfRange(d.CurrentRotationBlockIndex, d.RotationTimeline.size());
    RotationTimelineData& live = d.RotationTimeline[d.CurrentRotationBlockIndex];
    // Written before the copy is taken, so the copy carries the limit and finishMove leaves the
    // block after one move.
    if (live.RotationType == RotationTimelineData::TypeOfRotation::SingleRotation) live.TimesMoveable = 1;
    const RotationTimelineData block = live;  // the move keeps its block's settings

    d.conventionYaw(block.InitialAngle, d.StartRotation);
    d.conventionYaw(block.FinalAngle, d.EndRotation);
    if (d.usesPivotObject()) d.RotationOffset = Quat::identity();
    shadeon::Ref<shadeon::Transform> target = &d.moveTarget();

    // The first move of a block snaps to the block's start, wherever the previous block ended.
    if (d.TimesRotated == 0) target->setRotation(d.StartRotation * d.RotationOffset);
    if (block.TimesMoveable != 0 && d.TimesRotated >= block.TimesMoveable) {
        d.RotationPending = false;
        co_return;
    }
    const Quat goal = (d.RotationState == 0 ? d.EndRotation : d.StartRotation) * d.RotationOffset;
    // A door already at its goal goes the other way. In state 0 a closed door moves to the end
    // pose; the next call finds it there, switches to state 1 and moves it back.
    if (target->rotation() == goal) d.RotationState = d.RotationState == 0 ? 1 : 0;
    Quat from = d.StartRotation * d.RotationOffset, to = d.EndRotation * d.RotationOffset;
    if (d.RotationState == 1) std::swap(from, to);

    DoorMoveTimer timer(block.Speed);
    // The timer measures the whole move: a speed of 0.5 takes 2 s, and 0.5 s into it the fraction
    // passed to ease is 0.25.
    while (!timer.done()) {
        const float f = timer.advance(door->time().frameTime());
        target->setRotation(RotationTools::Lerp(from, to, block.ease(f), door->ShortestWay));
        co_await shadeon::nextFrame();
        if (!door || !target) co_return;  // the door went away mid-move
    }
    door->finishMove(block.TimesMoveable);
}

shadeon::Routine DoorRotation::swingMove(shadeon::Ref<DoorRotation> door, bool front) {
    DoorRotation& d = *door;
    d.RotationPending = true;
    shadeon::Ref<shadeon::Transform> target = &d.transform();
    if (d.CurrentRotationBlockIndex < 0 || static_cast<std::size_t>(d.CurrentRotationBlockIndex) >= d.RotationTimeline.size())
        throw blockOutOfRange(d.CurrentRotationBlockIndex, d.RotationTimeline.size());
    const RotationTimelineData block = d.RotationTimeline[d.CurrentRotationBlockIndex];

    d.conventionYaw(block.FrontAngle, d.SwingStart);
    d.conventionYaw(block.MiddleAngle, d.SwingMid);
    d.conventionYaw(block.BackAngle, d.SwingEnd);
    // Chosen again here, since a door with a hinge must turn the hinge and not itself.
    target = &d.moveTarget();  // swings use no offset: the three poses are world yaws
    if (block.TimesMoveable != 0 && d.TimesRotated >= block.TimesMoveable) {
        d.RotationPending = false;
        co_return;
    }
    // Remembered from the start of the move, because it also decides the pose recorded at the end.
    const int32_t pose = d.SwingState;
    Quat from = d.SwingStart, to = d.SwingMid;  // from the front pose (and any unknown pose)
    if (pose == 2) {
        // From the middle the door can go either way, and front picks the back pose; from either
        // end it can only return to the middle.
        to = front ? d.SwingEnd : d.SwingStart;
        from = d.SwingMid;
    } else if (pose == 3) {
        from = d.SwingEnd;
        to = d.SwingMid;
    }

    DoorMoveTimer timer(block.Speed);
    while (!timer.done()) {
        const float f = timer.advance(door->time().frameTime());
        target->setRotation(RotationTools::Lerp(from, to, block.ease(f), door->ShortestWay));
        co_await shadeon::nextFrame();
        if (!door || !target) co_return;
    }
    // Recorded only once the move has finished: 1 and 3 become 2, and 2 becomes 3 with front set
    // or 1 without.
    door->SwingState = pose == 2 ? (front ? 3 : 1) : 2;
    door->finishMove(block.TimesMoveable);
}

// Declares the settings only; progress such as SwingState and TimesRotated is not registered.
void DoorRotation::describe(shadeon::ClassBuilder<DoorRotation>& c) {
    using D = DoorRotation;
    c.name("DoorRotation").base<shadeon::Behaviour>();
    c.field("RotationTimeline", &D::RotationTimeline).field("HingePosition", &D::HingePosition);
    c.field("DoorScale", &D::DoorScale).field("PivotPosition", &D::PivotPosition);
    c.field("RotationWay", &D::RotationWay).field("ResetOnLeave", &D::ResetOnLeave);
    c.field("AngleConvention", &D::AngleConvention).field("AngleConventionNames", &D::AngleConventionNames);
    c.field("AngleConventionValues", &D::AngleConventionValues);
}

}  // namespace shadeon::game
