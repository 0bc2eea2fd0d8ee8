#pragma once
#include "check/CheckRule.h"

namespace shadeon::app::check {

// No two objects under one parent share a name that a script's look-up by name or path uses
// (Check_obj). References in data by an ambiguous path are refused by the loader already.
class DuplicateNameRule : public CheckRule {
public:
    const char* name() const override { return "names"; }
    void check(const CheckContext& context, std::vector<Finding>& out) const override;
};

}  // namespace shadeon::app::check
