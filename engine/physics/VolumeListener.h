#pragma once

namespace shadeon {

class Collider;

// Implemented by behaviours (alongside Behaviour) that want trigger volume notifications. In every
// fixed step, after the physics step, the components of both parties of an overlapping pair
// receive them, for pairs with at least one trigger collider and at least one moving party
// (a collider on a rigid body, a character controller, or a collider marked as a moving party):
//   onVolumeEnter  the first step the two overlap;
//   onVolumeStay   every later step they still overlap;
//   onVolumeLeave  the first step they no longer do, or at once when one of them is disabled,
//                  deactivated or destroyed.
// `other` is the collider of the other party. Only active and enabled components are called.
class VolumeListener {
public:
    virtual ~VolumeListener() = default;
    virtual void onVolumeEnter(Collider& /*other*/) {}
    virtual void onVolumeStay(Collider& /*other*/) {}
    virtual void onVolumeLeave(Collider& /*other*/) {}
};

}  // namespace shadeon
