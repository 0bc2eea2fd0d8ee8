#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace shadeon {

// One argument of formatText.
class FormatArg {
public:
    FormatArg(int v) : value_(static_cast<int64_t>(v)) {}
    FormatArg(long v) : value_(static_cast<int64_t>(v)) {}
    FormatArg(long long v) : value_(static_cast<int64_t>(v)) {}
    FormatArg(unsigned v) : value_(static_cast<int64_t>(v)) {}
    FormatArg(float v) : value_(static_cast<double>(v)) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(bool v) : value_(std::string(v ? "True" : "False")) {}
    FormatArg(const char* v) : value_(std::string(v)) {}
    FormatArg(std::string v) : value_(std::move(v)) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}
    const std::variant<int64_t, double, std::string>& value() const { return value_; }

private:
    std::variant<int64_t, double, std::string> value_;
};

// Formats a text with numbered placeholders as the game's texts are written: "{0}", "{1}",
// "{0:F1}" (fixed, one decimal), "{0:N2}" (thousands separators, two decimals), "{0:D3}"
// (at least three digits), "{{" and "}}" for braces. A placeholder without its argument
// stays as written.
std::string formatText(std::string_view pattern, std::initializer_list<FormatArg> args);

}  // namespace shadeon
