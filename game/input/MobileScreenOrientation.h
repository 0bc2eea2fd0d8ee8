#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace shadeon::game {

// Which tilt axes drive the target.
enum class MotionAxial { All = 1, None = 2, x = 3, y = 4, z = 5 };
// What the target follows: Postion (position only), Rotation, or All (both).
enum class MotionMode { Postion = 1, Rotation = 2, All = 3 };

// Data writes the names; the numbers start at 1, so 0 has no name.
}  // namespace shadeon::game

SHADEON_ENUM_IN(shadeon::game, MotionAxial, "(none)", "All", "None", "x", "y", "z");
SHADEON_ENUM_IN(shadeon::game, MotionMode, "(none)", "Postion", "Rotation", "All");

namespace shadeon::game {

// The tuning of the tilt effect.
struct GyroDemo {
    // Fraction of the way the target moves per frame = frame time × sensitivity.
    float sensitivity = 15;
    float maxturnSpeed = 20;  // [Unit: degrees] of yaw per unit of sideways acceleration
    float maxTilt = 20;       // [Unit: degrees] of pitch or roll per unit of acceleration
    float posRate = 1.5f;     // angles to local position offset

    static void describe(shadeon::RecordBuilder<GyroDemo>& r) {
        r.field("sensitivity", &GyroDemo::sensitivity).field("maxturnSpeed", &GyroDemo::maxturnSpeed);
        r.field("maxTilt", &GyroDemo::maxTilt).field("posRate", &GyroDemo::posRate);
    }
};

// Asks for landscape-left when created, and makes `tager` lean and drift with the device's tilt:
// after every frame handler of each frame it reads the accelerometer, moves its goal angles 10 %
// of the way toward the tilt-derived goals and moves the target toward the goals at a rate
// proportional to frame time.
class MobileScreenOrientation : public shadeon::Behaviour {
public:
    MotionAxial motionAxial1 = MotionAxial::y;
    MotionAxial motionAxial2 = MotionAxial::None;
    MotionMode motionMode = MotionMode::Rotation;
    GyroDemo setUp;
    shadeon::Ref<shadeon::SceneObject> tager;
    // Per-axis sign or gain of the goal angles.
    shadeon::Vec3 ReversePosition{1, 1, 1};

    void onCreate() override;
    void onLateFrame() override;

    // The goal angles [Unit: degrees] (x pitch, y yaw, z roll) and the last reading [Unit: g].
    shadeon::Vec3 goalAngles() const { return m_tagerTransform; }
    shadeon::Vec3 reading() const { return m_MobileOrientation; }

    static void describe(shadeon::ClassBuilder<MobileScreenOrientation>& c) {
        c.name("MobileScreenOrientation").base<shadeon::Behaviour>();
        c.field("motionAxial1", &MobileScreenOrientation::motionAxial1);
        c.field("motionAxial2", &MobileScreenOrientation::motionAxial2);
        c.field("motionMode", &MobileScreenOrientation::motionMode).field("setUp", &MobileScreenOrientation::setUp);
        c.field("tager", &MobileScreenOrientation::tager);
        c.field("ReversePosition", &MobileScreenOrientation::ReversePosition);
    }

private:
    // Moves the goal angles by the pair of selected axes; false for the pair (None, None).
    bool updateGoals(shadeon::Vec3 a);

    shadeon::Vec3 m_MobileOrientation;
    shadeon::Vec3 m_tagerTransform;
    shadeon::Vec3 m_tagerPos;
};

}  // namespace shadeon::game
