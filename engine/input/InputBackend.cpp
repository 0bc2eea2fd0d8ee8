#include "input/InputBackend.h"

namespace shadeon {

// Defined here so the class has one home for its vtable.
InputBackend::~InputBackend() = default;

}  // namespace shadeon
