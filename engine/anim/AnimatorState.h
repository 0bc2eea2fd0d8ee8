#pragma once
#include <string>
#include <vector>

#include "core/ClassBuilder.h"

namespace shadeon {

// How a state condition tests its parameter.
enum class AnimatorTest { IsTrue, IsFalse, Greater, Less, Equal, NotEqual };

}  // namespace shadeon

SHADEON_ENUM(shadeon::AnimatorTest, "true", "false", ">", "<", "==", "!=");

namespace shadeon {

// One test on a parameter: {"parameter": "speed", "test": ">", "value": 0.5}. "true" and "false"
// ignore `value`; the comparisons read a bool parameter as 0 or 1.
struct AnimatorCondition {
    std::string parameter;
    AnimatorTest test = AnimatorTest::IsTrue;
    float value = 0;

    // Whether the test holds for the parameter's current value (bools as 0 / 1).
    bool holds(double parameterValue) const;

    static void describe(RecordBuilder<AnimatorCondition>& r) {
        r.field("parameter", &AnimatorCondition::parameter).field("test", &AnimatorCondition::test);
        r.field("value", &AnimatorCondition::value);
    }
};

// A row of the state table: its clip plays while all its conditions hold (a state without
// conditions always holds) and no earlier row does.
struct AnimatorState {
    std::string clip;
    std::vector<AnimatorCondition> conditions;

    static void describe(RecordBuilder<AnimatorState>& r) {
        r.field("clip", &AnimatorState::clip).field("conditions", &AnimatorState::conditions);
    }
};

}  // namespace shadeon
