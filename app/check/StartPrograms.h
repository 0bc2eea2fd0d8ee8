#pragma once
#include <string>
#include <vector>

namespace shadeon {
class ClassInfo;
}

namespace shadeon::app::check {

// One thing a script does in its start step that decides what later start steps find: a look-up
// by tag (`Look`: field <- the first active object carrying `key`), a look-up by the name held in
// a text field (`Find`: field <- the first active object named by the field `key`), or switching
// the objects of fields on or off.
struct StartStep {
    enum class Kind { Look, Find, On, Off } kind;
    std::string field;  // Look/Find: the field it fills; On/Off: the field switched
    std::string key;    // Look: the tag; Find: the text field naming the object
};

// The start steps of the game's scripts that look objects up or switch them, in the order each
// script does them; empty for a class that does neither. Walks up to base classes (the ghosts).
const std::vector<StartStep>& startProgram(const ClassInfo& cls);

}  // namespace shadeon::app::check
