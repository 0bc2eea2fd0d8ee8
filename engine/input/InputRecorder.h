#pragma once
#include <iosfwd>
#include <string>

#include "input/InputEvent.h"

namespace shadeon {

// An action as an input-script line without its time ("key left shift down", "touch 0 began 10
// 20.5"). Numbers are written shortest-exact, so parsing the line gives the same action back.
std::string inputActionText(const InputAction& action);

// Writes the actions a device delivered as a frame-stamped input script, one line per action in
// the order applied, so replaying the file builds the same device state frame by frame.
class InputRecorder {
public:
    explicit InputRecorder(std::ostream& out) : out_(out) {}
    void record(int frame, const InputAction& action);
    // Flushes the stream; false when it has failed (a full disc, a closed file).
    bool flush();

private:
    std::ostream& out_;
};

}  // namespace shadeon
