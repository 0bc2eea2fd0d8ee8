#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "input/InputEvent.h"

namespace shadeon {

// A script that cannot be read or parsed. what() is one line: "FILE:LINE: problem", or
// "FILE: problem" when no line is involved.
class InputScriptError : public std::runtime_error {
public:
    // line: 1-based, or 0 for a problem with the file as a whole.
    InputScriptError(std::string file, int line, std::string problem);

    const std::string& file() const { return file_; }
    int line() const { return line_; }
    const std::string& problem() const { return problem_; }

private:
    std::string file_;
    int line_;
    std::string problem_;
};

// A parsed input script: recorded device input and UI gestures to replay, one event a line.
//
//   WHEN ACTION ARGS...     # '#' starts a comment; blank lines are ignored
//
// WHEN is a frame index ("120") or unscaled seconds ("2.5s"). Actions:
//   key NAME down|up               mouse 0|1|2 down|up
//   mousemove DX DY                mousepos X Y              mousewheel STEPS
//   axis NAME VALUE                tilt X Y Z                screen W H
//   touch FINGER began|moved|ended|canceled X Y
//   click PATH                     slider PATH VALUE         type PATH TEXT...
// Key and axis names may contain spaces: the last word is the state or value. Pixel coordinates
// have y up. TEXT runs to the end of the line and so cannot hold '#'. Events are kept in file
// order; see ScriptedInputBackend for how they replay.
class InputScript {
public:
    InputScript() = default;

    // Throws InputScriptError naming fileName and the line.
    static InputScript parse(std::string_view text, std::string_view fileName);
    // Throws InputScriptError, also when the file cannot be read.
    static InputScript load(const std::filesystem::path& path);

    const std::string& fileName() const { return fileName_; }
    const std::vector<InputEvent>& events() const { return events_; }

private:
    std::string fileName_;
    std::vector<InputEvent> events_;
};

}  // namespace shadeon
