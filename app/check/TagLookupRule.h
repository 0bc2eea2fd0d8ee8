#pragma once
#include "check/CheckRule.h"

namespace shadeon::app::check {

// Plays the scene's start steps in the order the engine runs them (scripts on active objects,
// depth-first in file order; scripts switched on meanwhile after them), with each script's
// look-ups and switches (StartPrograms) and the level's StartSwitches, and reports a tag or name
// that no object carries, that only inactive objects carry at the moment it is looked up, or
// that several active objects carry so that the first one found wins; and a script with look-ups
// that another start step switches off before its own start step runs.
class TagLookupRule : public CheckRule {
public:
    const char* name() const override { return "look-ups"; }
    void check(const CheckContext& context, std::vector<Finding>& out) const override;
};

}  // namespace shadeon::app::check
