#pragma once
#include <cstdint>

namespace shadeon {

// Which sides of a character controller touched something during a move. A set of bits:
// combine with | and test with has().
enum class CollisionFlags : uint8_t {
    None = 0,
    Sides = 1,  // a wall or a slope too steep to walk on, met while moving sideways
    Above = 2,  // a ceiling, met while moving up (or a downward-facing surface met sideways)
    Below = 4,  // ground under the controller, or a walkable slope it climbed
};

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
// True when `set` contains every bit of `flag`.
constexpr bool has(CollisionFlags set, CollisionFlags flag) {
    return flag != CollisionFlags::None && (set & flag) == flag;
}

}  // namespace shadeon
