/*
 * Converts platforms to names and back; both functions must use the same spellings.
 */
#include "core/Application.h"

namespace shadeon {

const char* platformName(Platform p) {
    switch (p) {
        case Platform::Desktop: return "desktop";
        case Platform::Android: return "android";
        case Platform::IPhone: return "iphone";
    }
    // Reached only by a value outside the enum.
    return "desktop";
}

bool parsePlatform(const std::string& text, Platform& out) {
    // Matching is exact, and `out` stays untouched on failure.
    if (text == "desktop") out = Platform::Desktop;
    else if (text == "android") out = Platform::Android;
    else if (text == "iphone") out = Platform::IPhone;
    else return false;
    return true;
}

}  // namespace shadeon
