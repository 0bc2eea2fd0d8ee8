#pragma once

namespace shadeon {

struct ControllerHit;

// Implemented by behaviours on a character controller's object: every contact of a move, in the
// order met, before CharacterController::move returns. Only active and enabled components are
// called.
class ControllerContactListener {
public:
    virtual ~ControllerContactListener() = default;
    virtual void onControllerContact(const ControllerHit& /*hit*/) {}
};

}  // namespace shadeon
