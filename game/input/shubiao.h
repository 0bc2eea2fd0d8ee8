#pragma once
#include "core/Behaviour.h"

namespace shadeon::game {

// Classic mouse look: turns its object with "Mouse X" (yaw) and "Mouse Y" (pitch, clamped) and
// hides the mouse cursor every frame.
class shubiao : public shadeon::Behaviour {
public:
    enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

    RotationAxes m_axes = RotationAxes::MouseXAndY;
    float m_sensitivityX = 10;  // [Unit: degrees] per unit of "Mouse X"
    float m_sensitivityY = 10;
    float m_minimumX = -360;  // not read
    float m_maximumX = 360;   // not read
    float m_minimumY = -45;   // [Unit: degrees] lowest accumulated pitch
    float m_maximumY = 45;

    void onStart() override;
    void onFrame() override;
    float accumulatedPitch() const { return m_rotationY; }

    static void describe(shadeon::ClassBuilder<shubiao>& c);

private:
    float m_rotationY = 0;
};

}  // namespace shadeon::game

SHADEON_ENUM_IN(shadeon::game, shubiao::RotationAxes, "MouseXAndY", "MouseX", "MouseY");

namespace shadeon::game {

inline void shubiao::describe(shadeon::ClassBuilder<shubiao>& c) {
    c.name("shubiao").base<shadeon::Behaviour>();
    c.field("m_axes", &shubiao::m_axes).field("m_sensitivityX", &shubiao::m_sensitivityX);
    c.field("m_sensitivityY", &shubiao::m_sensitivityY).field("m_minimumX", &shubiao::m_minimumX);
    c.field("m_maximumX", &shubiao::m_maximumX).field("m_minimumY", &shubiao::m_minimumY);
    c.field("m_maximumY", &shubiao::m_maximumY);
}

}  // namespace shadeon::game
