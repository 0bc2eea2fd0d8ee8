/*
 * Expands numbered placeholders in one pass from left to right. formatText copies plain text,
 * splits each placeholder into an index and a format code, and hands the matching argument to
 * formatOne, which chooses the output by the argument's stored type and the code's first letter.
 * Unusable placeholders are copied as written instead of raising an error.
 */
#include "core/TextFormat.h"

#include <cmath>
#include <vector>

#include <fmt/format.h>

namespace shadeon {

namespace {

std::string groupThousands(const std::string& digits) {
    // digits: optional '-', integer part, optional fraction
    std::size_t start = digits[0] == '-' ? 1 : 0;
    std::size_t dot = digits.find('.');
    std::size_t intEnd = dot == std::string::npos ? digits.size() : dot;
    std::string out = digits.substr(0, start);
    const std::size_t len = intEnd - start;
    for (std::size_t i = 0; i < len; ++i) {
        out += digits[start + i];
        // Counts the integer digits still to come: "1234567" gets commas where 6 and 3 remain,
        // giving "1,234,567", and none after the last digit.
        const std::size_t left = len - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    out += digits.substr(intEnd);
    return out;
}

std::string formatOne(const FormatArg& arg, std::string_view formatCode) {
    const auto& v = arg.value();
    if (formatCode.empty()) {
        if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
        if (auto* d = std::get_if<double>(&v)) {
            // Whole values print without a fraction or exponent, so 3.0 gives "3".
            if (std::isfinite(*d) && *d == std::floor(*d) && std::fabs(*d) < 1e15) return fmt::format("{:.0f}", *d);
            // Narrowing gives the shortest text for a float: 0.1f widened to double would
            // otherwise print its extra digits instead of "0.1".
            return fmt::format("{}", static_cast<float>(*d));
        }
        return std::get<std::string>(v);
    }
    const char kind = static_cast<char>(formatCode[0] & ~0x20);  // upper case
    int digits = -1;
    if (formatCode.size() > 1) {
        digits = 0;
        for (char c : formatCode.substr(1)) {
            // A code with anything but digits after its first letter is returned as the text
            // itself: "{0:abc}" gives "abc".
            if (c < '0' || c > '9') return std::string(formatCode);
            digits = digits * 10 + (c - '0');
        }
    }
    double number = 0;
    if (auto* i = std::get_if<int64_t>(&v)) number = static_cast<double>(*i);
    else if (auto* d = std::get_if<double>(&v)) number = *d;
    else return std::get<std::string>(v);
    switch (kind) {
        case 'F': return fmt::format("{:.{}f}", number, digits < 0 ? 2 : digits);
        case 'N': return groupThousands(fmt::format("{:.{}f}", number, digits < 0 ? 2 : digits));
        case 'D': {
            const int64_t n = static_cast<int64_t>(number);
            // The sign is set aside while padding, so the width counts digits only: -5 with "D3"
            // gives "-005".
            std::string s = std::to_string(n < 0 ? -n : n);
            while (static_cast<int>(s.size()) < digits) s = "0" + s;
            return n < 0 ? "-" + s : s;
        }
        case 'P': return fmt::format("{:.{}f}%", number * 100.0, digits < 0 ? 2 : digits);
        default: return fmt::format("{}", number);
    }
}

}  // namespace

std::string formatText(std::string_view pattern, std::initializer_list<FormatArg> args) {
    const std::vector<FormatArg> list(args);
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        const std::size_t close = pattern.find('}', i);
        // An opening brace that is never closed ends the scan, and the rest of the pattern is kept
        // as text.
        if (close == std::string_view::npos) {
            out += pattern.substr(i);
            break;
        }
        const std::string_view body = pattern.substr(i + 1, close - i - 1);
        const std::size_t colon = body.find(':');
        // Without a colon the count is npos, which takes the whole body as the index.
        const std::string_view indexText = body.substr(0, colon);
        const std::string_view formatCode = colon == std::string_view::npos ? std::string_view() : body.substr(colon + 1);
        std::size_t index = 0;
        bool ok = !indexText.empty();
        for (char d : indexText) {
            if (d < '0' || d > '9') {
                ok = false;
                break;
            }
            index = index * 10 + static_cast<std::size_t>(d - '0');
        }
        if (!ok || index >= list.size()) out += pattern.substr(i, close - i + 1);
        else out += formatOne(list[index], formatCode);
        // The loop's own increment then steps past the closing brace.
        i = close;
    }
    return out;
}

}  // namespace shadeon
