#pragma once
#include "check/CheckRule.h"

namespace shadeon::app::check {

// No two objects under one parent share a name where a path or name look-up uses it: an object
// field set by path, a name look-up (Check_obj) or an input script's click by path.
class DuplicateNameRule : public CheckRule {
public:
    const char* name() const override { return "names"; }
    void check(const CheckContext& context, std::vector<Finding>& out) const override;
};

}  // namespace shadeon::app::check
