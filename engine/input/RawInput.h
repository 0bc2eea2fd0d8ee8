#pragma once
#include <array>
#include <bitset>
#include <map>
#include <string>
#include <vector>

#include "input/Key.h"
#include "input/Touch.h"
#include "math/Vec2.h"
#include "math/Vec3.h"

namespace shadeon {

// The device state a backend reports for one frame. The same object is handed to the backend
// every frame, so held state (keys, buttons, position, tilt, overrides) carries over; the fields
// marked "this frame" must be rewritten by the backend on every poll.
struct RawInput {
    // Keys held, indexed by Key.
    std::bitset<kKeyCount> keys;
    // Mouse buttons held: 0 left, 1 right, 2 middle.
    std::array<bool, kMouseButtonCount> mouseButtons{};
    // [Unit: px] Cursor position, origin bottom-left, y up.
    Vec2 mousePosition;
    // [Unit: px] Mouse motion this frame, y up.
    Vec2 mouseMotion;
    // [Unit: wheel steps] Wheel motion this frame; positive rolls away from the user.
    float mouseWheel = 0;
    // Touches this frame with their phases decided, in the order the fingers touched down.
    std::vector<Touch> touches;
    // [Unit: g] Device tilt: the accelerometer reading in device axes.
    Vec3 tilt;
    // [Unit: px] Screen size as the device reports it; 0 while it has reported none.
    int screenWidth = 0;
    int screenHeight = 0;
    // Text typed this frame (UTF-8), for input fields.
    std::string text;
    // Named axis values that replace the configured axis until the entry is changed or removed.
    std::map<std::string, float, std::less<>> axisOverrides;

    bool key(Key k) const { return keys.test(static_cast<size_t>(k)); }
    void setKey(Key k, bool held) { keys.set(static_cast<size_t>(k), held); }
};

}  // namespace shadeon
