/*
 * Evaluates one animator condition by comparing a parameter's value, passed as a double whatever
 * its kind, with the condition's own.
 */
#include "anim/AnimatorState.h"

namespace shadeon {

bool AnimatorCondition::holds(double v) const {
    switch (test) {
        case AnimatorTest::IsTrue: return v != 0;
        case AnimatorTest::IsFalse: return v == 0;
        case AnimatorTest::Greater: return v > value;
        case AnimatorTest::Less: return v < value;
        case AnimatorTest::Equal: return v == value;
        case AnimatorTest::NotEqual: return v != value;
    }
    // Reached only when test holds no listed enum value; the condition then fails.
    return false;
}

}  // namespace shadeon
