#pragma once
#include <functional>
#include <string>
#include <vector>

namespace shadeon {
class ClassInfo;
class Component;
class World;
}  // namespace shadeon

namespace shadeon::app {

// One `--probe PATH:Component.field`: a value of a component, reported at the end of every
// frame. PATH names the object as --watch does (a path, a unique name or tag:TAG); Component is
// a class's data name (a subclass counts; the first such component on the object is read);
// field is a field of its reflection declaration or one of its readings, and may go on into a
// record (`motor.grounded`) or a list item (`parameters[0].name`). The value is written as scene
// data writes it, numbers rounded to 1e-4.
class Probe {
public:
    // Splits the text; throws std::invalid_argument naming the problem when it is not of the form
    // PATH:Component.field. The field's parts are read by bind(), once the classes are known.
    explicit Probe(const std::string& text);

    const std::string& text() const { return text_; }

    // Checks the component class and the field against the class declarations, and finds the
    // object in the current scene. Returns false with a one-line problem when one is unknown.
    bool bind(World& world, std::string& problem);

    // One trace event: its name, its JSON fields and its readable line.
    using Emit = std::function<void(const std::string& event, const std::string& json, const std::string& readable)>;
    // The value now; or, once, that the object (or its component) is gone, until it is found
    // again.
    void report(World& world, const Emit& emit);

private:
    struct Step {
        std::string field;  // a named field, or empty for an item
        std::size_t index = 0;
    };
    bool check(World& world, std::string& problem);
    bool parseField(const std::string& f, std::string& problem);
    Component* findComponent(World& world, std::string* objectPath, std::string* problem) const;
    std::string valueJson(const Component& c) const;

    std::string text_, target_, rest_, component_, fieldText_;
    std::vector<Step> steps_;
    const ClassInfo* cls_ = nullptr;
    bool gone_ = false;
    std::string lastPath_;
};

}  // namespace shadeon::app
