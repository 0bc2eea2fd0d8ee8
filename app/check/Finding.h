#pragma once
#include <string>
#include <vector>

namespace shadeon::app::check {

enum class Severity { Warning, Error };

// One problem a rule found in a scene: where (file, object path, field) and what.
struct Finding {
    Severity severity = Severity::Error;
    std::string file;    // "scenes/NAME.json"
    std::string object;  // object path; empty for the scene as a whole
    std::string field;   // "Component.field"; empty when the object as a whole is meant
    std::string message;
    std::string rule;    // the rule's name
};

// "scenes/X.json: error: Canvas/Play: UiButton.onClick: no handler ... [buttons]"
std::string formatFinding(const Finding& f);

}  // namespace shadeon::app::check
