#pragma once
#include <memory>

namespace shadeon {

// Lives exactly as long as the object that holds it, so code keeping a plain pointer to a value
// that is not an engine object (a record inside a component, say) can tell whether it still
// exists. Copies get a token of their own: a copy is a different object.
class LifeToken {
public:
    using Watch = std::weak_ptr<const char>;
    LifeToken() : life_(std::make_shared<const char>(0)) {}
    LifeToken(const LifeToken&) : LifeToken() {}
    LifeToken& operator=(const LifeToken&) { return *this; }
    // Expires when the holder is destroyed.
    Watch watch() const { return life_; }

private:
    std::shared_ptr<const char> life_;
};

}  // namespace shadeon
