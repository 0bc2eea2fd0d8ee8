#pragma once
#include "check/CheckRule.h"

namespace shadeon::app::check {

// A door zone (DoorTrigger) sits two levels under a door assembly that holds a DoorRotation
// with a rotation block for its Id (a second leaf there is a warning); a door leaf has rotation
// blocks and no sibling named "Hinge" when it makes its own pivot; a zone that needs a look object
// has one; a zone that wants a script names a class, and a key script (DoorKey) is carried by
// some object; a zone that wants a tag has an object that carries it (DoorDetection gives its
// object "Player").
class DoorStructureRule : public CheckRule {
public:
    const char* name() const override { return "doors"; }
    void check(const CheckContext& context, std::vector<Finding>& out) const override;
};

}  // namespace shadeon::app::check
