/*
 * Reads an input script into a list of timed events. InputScript::load fetches the bytes and
 * passes them to parse, which runs a Parser over them: each line loses its comment, is split into
 * words, and yields a time and an action. The action parsers take no words as parameters; they
 * read the current line's state, which parseLine must set first. Finger state alone is carried
 * from line to line to check touch sequences. The first problem throws InputScriptError, so a
 * caller never receives a partly parsed script.
 */
#include "input/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <fmt/format.h>

#include "core/Utf8.h"

namespace shadeon {
namespace {

std::string errorText(const std::string& file, int line, const std::string& problem) {
    return line > 0 ? fmt::format("{}:{}: {}", file, line, problem) : fmt::format("{}: {}", file, problem);
}

// One word of a line and where it starts, so an action can take the rest of the line verbatim.
struct Word {
    std::string_view text;
    size_t offset;
};

// A newline is not in the set because lines are already split on it. Counting '\r' as space is
// what lets files with CRLF line ends parse like the others.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The words are views into the line, so they are valid only while the script text lives. Spaces at
// the end of a line leave start equal to i, and no empty word is added.
std::vector<Word> splitWords(std::string_view line) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !isSpace(line[i])) ++i;
        if (i > start) words.push_back({line.substr(start, i - start), start});
    }
    return words;
}

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Accepts a word only if the number uses all of it: "12px" stops at 'p' and is refused.
// std::from_chars does not take a leading '+', so one is stripped first; a lone "+" then leaves an
// empty view and gives nothing. Values out of range for T also give nothing.
template <typename T>
std::optional<T> parseNumber(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // std::from_chars reads "inf" and "nan" as valid floating-point values, so they have to be
        // turned away separately.
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

// Per-finger bookkeeping while parsing, to refuse touch sequences that cannot happen.
struct FingerState {
    bool down = false;
    // Line of the latest began, quoted in the error when the finger goes down twice.
    int sinceLine = 0;
    // Line of the finger's latest event of any phase; 0 means there has been none, so lastTime
    // holds nothing to compare with yet.
    int lastLine = 0;
    ScriptTime lastTime;
};

// Parses one script; throws InputScriptError at the first bad line.
class Parser {
public:
    explicit Parser(std::string fileName) : file_(std::move(fileName)) {}

    // Meant to be called once per Parser, since the events are moved out and the line count is not
    // reset.
    std::vector<InputEvent> run(std::string_view text) {
        size_t pos = 0;
        // The comparison includes the end so that a last line without a newline is handled and the
        // loop still stops. For "a\nb", of size 3, pos goes 0, 2, 4. Text ending in a newline gets
        // one more, empty line, which adds no event.
        while (pos <= text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            ++line_;
            parseLine(text.substr(pos, end - pos));
            pos = end + 1;
        }
        return std::move(events_);
    }

private:
    [[noreturn]] void fail(const std::string& problem) const { throw InputScriptError(file_, line_, problem); }

    // The comment is cut first, so bytes after '#' are not checked as UTF-8. Word offsets count
    // from the start of this shortened line, which is why lineText_ must hold the same view that
    // is split.
    void parseLine(std::string_view line) {
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        lineText_ = line;
        if (const size_t bad = invalidUtf8At(line); bad != std::string_view::npos)
            fail(fmt::format("not valid UTF-8: byte 0x{:02X} at column {}", static_cast<unsigned char>(line[bad]), bad + 1));
        const std::vector<Word> words = splitWords(line);
        if (words.empty()) return;
        const ScriptTime when = parseTime(words[0].text);
        if (words.size() < 2) fail("missing action");
        const std::string_view action = words[1].text;
        args_.assign(words.begin() + 2, words.end());
        events_.push_back({when, parseAction(action, when), line_});
    }

    // A final 's' selects seconds: "2.5s" gives 2.5 in seconds, "120" gives frame 120, and a bare
    // "s" fails because no number is left. The sign is tested here because parseNumber would let a
    // leading '+' through.
    ScriptTime parseTime(std::string_view s) const {
        ScriptTime t;
        if (!s.empty() && s.back() == 's') {
            const auto seconds = parseNumber<double>(s.substr(0, s.size() - 1));
            if (!seconds || *seconds < 0 || s.front() == '+') fail(fmt::format("bad time '{}'", s));
            t.inSeconds = true;
            t.seconds = *seconds;
        } else {
            const auto frame = parseNumber<int>(s);
            if (!frame || *frame < 0 || s.front() == '+') fail(fmt::format("bad time '{}'", s));
            t.frame = *frame;
        }
        return t;
    }

    InputAction parseAction(std::string_view action, const ScriptTime& when) {
        if (action == "key") return parseKey();
        if (action == "mouse") return parseMouseButton();
        if (action == "mousemove") return MouseMoveEvent{vec2Args("expected 'mousemove DX DY'")};
        if (action == "mousepos") return MousePositionEvent{vec2Args("expected 'mousepos X Y'")};
        if (action == "mousewheel") {
            expectCount(1, "expected 'mousewheel STEPS'");
            return MouseWheelEvent{number(args_[0].text)};
        }
        if (action == "axis") return parseAxis();
        if (action == "touch") return parseTouch(when);
        if (action == "tilt") {
            expectCount(3, "expected 'tilt X Y Z'");
            return TiltEvent{Vec3{number(args_[0].text), number(args_[1].text), number(args_[2].text)}};
        }
        if (action == "screen") {
            expectCount(2, "expected 'screen W H'");
            return ScreenEvent{screenSize(args_[0].text), screenSize(args_[1].text)};
        }
        if (action == "click") {
            expectCount(1, "expected 'click PATH'");
            return ui(UiAction::Kind::Click);
        }
        if (action == "slider") {
            expectCount(2, "expected 'slider PATH VALUE'");
            UiAction a = ui(UiAction::Kind::Slider);
            a.value = number(args_[1].text);
            return a;
        }
        if (action == "type") {
            if (args_.empty()) fail("expected 'type PATH TEXT'");
            UiAction a = ui(UiAction::Kind::Type);
            // Taken from the line itself rather than by joining the words, so runs of spaces
            // inside the text survive: in "5 type a/b x  y" the text is "x  y" with both spaces.
            // Spaces at the end are dropped.
            if (args_.size() > 1) a.text = std::string(trimRight(lineText_.substr(args_[1].offset)));
            return a;
        }
        if (action == "text") return parseText();
        fail(fmt::format("unknown action '{}'", action));
    }

    // text "TEXT": in double quotes, so spaces at either end survive; inside, \" \\ and \xHH (a
    // byte in hex, for '#', which starts a comment, and control characters).
    TextEvent parseText() const {
        if (args_.empty()) fail("expected 'text \"TEXT\"'");
        const std::string_view rest = trimRight(lineText_.substr(args_[0].offset));
        // The size test keeps a single quote mark from counting as both the opening and the
        // closing one.
        if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') fail("expected 'text \"TEXT\"'");
        const std::string_view body = rest.substr(1, rest.size() - 2);
        TextEvent e;
        for (size_t i = 0; i < body.size(); ++i) {
            const char c = body[i];
            if (c == '"') fail("a quote inside text must be written \\\"");
            if (c != '\\') {
                e.text += c;
                continue;
            }
            if (i + 1 < body.size() && (body[i + 1] == '"' || body[i + 1] == '\\')) {
                e.text += body[++i];
            } else if (i + 3 < body.size() && body[i + 1] == 'x') {
                // Reads exactly two hex digits, and the end check refuses a pair such as "4g"
                // where only the first is one. For \x23 the byte 0x23 is added; i moves on by 3
                // and the loop adds 1, which passes all four characters.
                unsigned value = 0;
                const auto [end, ec] = std::from_chars(body.data() + i + 2, body.data() + i + 4, value, 16);
                if (ec != std::errc{} || end != body.data() + i + 4) fail("bad escape in text: expected \\xHH");
                e.text += static_cast<char>(value);
                i += 3;
            } else {
                fail("bad escape in text: only \\\", \\\\ and \\xHH are allowed");
            }
        }
        return e;
    }

    // The last word is the state and the words before it form the name, so "left shift down" gives
    // the name "left shift". The state is checked before the count, so "key a" is reported as
    // lacking 'down' or 'up', while "key down" gets the usage message.
    KeyEvent parseKey() const {
        if (args_.empty()) fail("expected 'key NAME down|up'");
        const bool down = upDown(args_.back().text);
        if (args_.size() < 2) fail("expected 'key NAME down|up'");
        const std::string name = joinName(args_.size() - 1);
        const auto key = keyFromName(name);
        if (!key) fail(fmt::format("unknown key '{}'", name));
        return {*key, down};
    }

    MouseButtonEvent parseMouseButton() const {
        expectCount(2, "expected 'mouse 0|1|2 down|up'");
        const auto button = parseNumber<int>(args_[0].text);
        // RawInputBuilder::apply uses the button as an array index without a check of its own, so
        // the range has to be enforced here.
        if (!button || *button < 0 || *button >= kMouseButtonCount)
            fail(fmt::format("unknown mouse button '{}'", args_[0].text));
        return {*button, upDown(args_[1].text)};
    }

    AxisEvent parseAxis() const {
        if (args_.size() < 2) fail("expected 'axis NAME VALUE'");
        return {joinName(args_.size() - 1), number(args_.back().text)};
    }

    TouchEvent parseTouch(const ScriptTime& when) {
        expectCount(4, "expected 'touch FINGER began|moved|ended|canceled X Y'");
        const auto finger = parseNumber<int>(args_[0].text);
        if (!finger || *finger < 0) fail(fmt::format("bad finger '{}'", args_[0].text));
        const std::string_view p = args_[1].text;
        TouchPhase phase = TouchPhase::Began;
        if (p == "began") phase = TouchPhase::Began;
        else if (p == "moved") phase = TouchPhase::Moved;
        else if (p == "ended") phase = TouchPhase::Ended;
        else if (p == "canceled") phase = TouchPhase::Canceled;
        else fail(fmt::format("unknown touch phase '{}'", p));
        const Vec2 position{number(args_[2].text), number(args_[3].text)};

        FingerState& f = fingers_[*finger];
        // Times are compared only when both are frames or both are seconds, as one cannot be
        // ordered against the other without knowing the frame rate. After an event at frame 10,
        // one at frame 10 passes and one at frame 8 fails.
        if (f.lastLine > 0 && f.lastTime.inSeconds == when.inSeconds &&
            (when.inSeconds ? when.seconds < f.lastTime.seconds : when.frame < f.lastTime.frame))
            fail(fmt::format("finger {} event is due before the one on line {}", *finger, f.lastLine));
        if (phase == TouchPhase::Began) {
            if (f.down) fail(fmt::format("finger {} is already down (since line {})", *finger, f.sinceLine));
            f.down = true;
            f.sinceLine = line_;
        } else {
            if (!f.down) fail(fmt::format("finger {} is not down", *finger));
            // Ended and canceled both lift the finger, after which only a new began is accepted
            // for it.
            if (phase != TouchPhase::Moved) f.down = false;
        }
        f.lastLine = line_;
        f.lastTime = when;
        return {*finger, phase, position};
    }

    // Reads the path from the first argument, so callers must have made sure there is one.
    UiAction ui(UiAction::Kind kind) const {
        UiAction a;
        a.kind = kind;
        a.path = std::string(args_[0].text);
        a.line = line_;
        return a;
    }

    void expectCount(size_t n, const char* usage) const {
        if (args_.size() != n) fail(usage);
    }

    Vec2 vec2Args(const char* usage) const {
        expectCount(2, usage);
        return {number(args_[0].text), number(args_[1].text)};
    }

    bool upDown(std::string_view s) const {
        if (s == "down") return true;
        if (s == "up") return false;
        fail("expected 'down' or 'up'");
    }

    float number(std::string_view s) const {
        const auto v = parseNumber<float>(s);
        if (!v) fail(fmt::format("bad number '{}'", s));
        return *v;
    }

    int screenSize(std::string_view s) const {
        const auto v = parseNumber<int>(s);
        // Zero is refused as well as negative sizes: in RawInput a size of 0 means that the device
        // has reported none.
        if (!v || *v <= 0) fail(fmt::format("bad screen size '{}'", s));
        return *v;
    }

    // The first n arguments joined by single spaces: a multi-word key or axis name.
    std::string joinName(size_t n) const {
        std::string name;
        for (size_t i = 0; i < n; ++i) {
            if (i > 0) name += ' ';
            name += args_[i].text;
        }
        return name;
    }

    std::string file_;
    int line_ = 0;
    std::string_view lineText_;
    // The words after the action name, replaced for each line that has an action. Like lineText_,
    // they are views into the text given to run.
    std::vector<Word> args_;
    std::vector<InputEvent> events_;
    // Keyed by finger number and kept for the whole script; an entry appears at the finger's first
    // touch line.
    std::map<int, FingerState> fingers_;
};

}  // namespace

// The base class is initialised before the members, so errorText reads file and problem while they
// are still intact; the moves come after.
InputScriptError::InputScriptError(std::string file, int line, std::string problem)
    : std::runtime_error(errorText(file, line, problem)),
      file_(std::move(file)),
      line_(line),
      problem_(std::move(problem)) {}

// The events own their strings, so the script may outlive the text it was parsed from.
InputScript InputScript::parse(std::string_view text, std::string_view fileName) {
    InputScript script;
    script.fileName_ = std::string(fileName);
    script.events_ = Parser(script.fileName_).run(text);
    return script;
}

InputScript InputScript::load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputScriptError(path.string(), 0, "cannot open file");
    std::ostringstream text;
    // For an empty file this sets the fail state on text, not on in, so the check below passes and
    // the result is a script without events.
    text << in.rdbuf();
    if (in.bad()) throw InputScriptError(path.string(), 0, "cannot read file");
    return parse(text.str(), path.string());
}

}  // namespace shadeon
