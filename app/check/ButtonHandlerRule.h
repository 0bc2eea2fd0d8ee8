#pragma once
#include "check/CheckRule.h"

namespace shadeon::app::check {

// Every click binding of a button names a target object of this scene, a component on it and a
// handler that component declares.
class ButtonHandlerRule : public CheckRule {
public:
    const char* name() const override { return "buttons"; }
    void check(const CheckContext& context, std::vector<Finding>& out) const override;
};

}  // namespace shadeon::app::check
