#pragma once
#include "check/CheckRule.h"

namespace shadeon::app::check {

// The object fields of story and scare scripts and the lists of StartSwitches and SwitchObjects
// name objects of this scene (not a prefab's template), and a list has no empty entries.
class SwitchListRule : public CheckRule {
public:
    const char* name() const override { return "switch-lists"; }
    void check(const CheckContext& context, std::vector<Finding>& out) const override;
};

}  // namespace shadeon::app::check
