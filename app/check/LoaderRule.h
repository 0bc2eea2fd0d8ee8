#pragma once
#include "check/CheckRule.h"

namespace shadeon::app::check {

// A loading scene ("LoadingScene...") carries exactly one loader, no other scene carries more
// than one, and every loader's slider and text are set; the scene it loads exists.
class LoaderRule : public CheckRule {
public:
    const char* name() const override { return "loaders"; }
    void check(const CheckContext& context, std::vector<Finding>& out) const override;
};

}  // namespace shadeon::app::check
