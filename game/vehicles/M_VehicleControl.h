#pragma once
#include <vector>

#include "core/Behaviour.h"
#include "core/ClassBuilder.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "math/Vec3.h"
#include "player/O_GeneralInfo.h"

namespace shadeon::game {

class M_VehicleMotor;
class M_FloatingVehicleMotor;

// Lets the player drive the vehicle whose object it sits on (with M_VehicleMotor or
// M_FloatingVehicleMotor beside it).
//
// Entering takes the player out of play: its character controller and the behaviours on its
// own object are switched off (its children, the view among them, stay on), and from then on it
// sits on the seat, kept there after every frame's handlers, so the view rides along. The kit's
// movement input drives the vehicle while it has a driver: forward input drives, sideways input
// steers; a wheeled vehicle brakes while there is no forward input or the input goes against
// its motion, and forward input is cut above the top speed. Leaving sets the player down
// upright, facing the way the seat faces, on the exit point (else the seat's left, then its
// right side) where its capsule fits, and switches back on what entering switched off. A
// vehicle without a driver is parked: braked, no input (also once a driver that was destroyed
// inside it is gone). A vehicle switched off or destroyed with its driver lets the driver out
// first.
class M_VehicleControl : public Behaviour {
public:
    // Where the driver sits; the vehicle's own transform when not set. Scene data.
    Ref<Transform> seat;
    // Where the driver gets out; when not set or taken, the sides of the seat are tried. Scene data.
    Ref<Transform> exitPoint;
    // How near the seat the player must be to get in. [Unit: m]
    float reach = 3;
    // Forward speed above which the forward input is cut. [Unit: m/s]
    float topSpeed = 8;

    // The player object driving, or null.
    SceneObject* driver() const { return driver_.get(); }
    // Takes `player` in; false when someone drives already or the player is not active.
    bool Enter(SceneObject& player);
    // Lets the driver out where it fits (anywhere when forced); false when nobody drives or
    // there is no room.
    bool Leave(bool force = false);

    // What the enter-vehicle button does: the player (tag "Player") leaves the vehicle it
    // drives, or gets into the nearest free vehicle within that vehicle's reach. False when
    // nothing happened.
    static bool EnterOrLeave(World& world);
    static M_VehicleControl* drivenBy(World& world, const SceneObject& player);
    static M_VehicleControl* nearestFree(World& world, Vec3 position);

    // Hub handler: the driver's movement input (x steers, z drives).
    void InputMovementVector(Vec3 movement);

    void onEnable() override;
    void onStart() override;
    void onLateFrame() override;
    void onDisable() override;

    static void describe(ClassBuilder<M_VehicleControl>& c) {
        c.name("M_VehicleControl").base<Behaviour>();
        c.field("seat", &M_VehicleControl::seat).field("exitPoint", &M_VehicleControl::exitPoint);
        c.field("reach", &M_VehicleControl::reach).field("topSpeed", &M_VehicleControl::topSpeed);
        c.handler("Leave", &M_VehicleControl::leaveHandler);
    }

private:
    Transform& seatTransform() const;
    void placeDriver() const;
    void park();
    bool driverFitsAt(Vec3 position) const;
    void leaveHandler() { Leave(); }

    // The kit's component cache; left empty.
    O_GeneralInfo root;
    Ref<SceneObject> driver_;
    bool driving_ = false;  // someone got in and has not got out
    // What entering switched off on the driver, switched on again when it leaves.
    std::vector<Ref<Component>> switchedOff_;
};

}  // namespace shadeon::game
