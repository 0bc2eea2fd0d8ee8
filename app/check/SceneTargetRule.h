#pragma once
#include "check/CheckRule.h"

namespace shadeon::app::check {

// Every scene a button's handler or a scene link loads exists.
class SceneTargetRule : public CheckRule {
public:
    const char* name() const override { return "scene-targets"; }
    void check(const CheckContext& context, std::vector<Finding>& out) const override;
};

}  // namespace shadeon::app::check
