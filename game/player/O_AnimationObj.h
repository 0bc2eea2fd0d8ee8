#pragma once
#include <string>
#include <vector>

#include "anim/Animation.h"
#include "core/ClassBuilder.h"
#include "core/Ref.h"

namespace shadeon::game {

// Clip animations of a held object, played by movement speed (from the hub's input speed) and
// by action name. A plain object: its owner calls Init once when created and Enable / Disable
// with its own enable and disable steps.
class O_AnimationObj {
public:
    // How an entry's clip starts (the same members in both entry kinds).
    enum class PlayModes { Play = 0, CrossFade = 1, Blend = 2, CrossFadeQueued = 3, PlayQueued = 4 };

    // A clip that plays while the input speed lies in (minMaxSpeed.x, minMaxSpeed.y].
    struct AnimationMovementObjs {
        std::string name;
        shadeon::Vec2 minMaxSpeed;
        // The clip's playback speed follows the input speed.
        bool speedEffect = false;
        shadeon::Ref<shadeon::Animation> animationComp;
        shadeon::AnimationClipPtr clip;
        PlayModes playMode = PlayModes::Blend;
        // Fade time [Unit: s] or target weight, by playMode.
        float blendSpeed = 0.1f;

        static void describe(shadeon::RecordBuilder<AnimationMovementObjs>& r);
    };

    // A clip that plays when its owner asks for the action `name`.
    struct AnimationBasedOnName {
        std::string name;
        // Playback speed set when the clip is registered.
        float speed = 1;
        shadeon::Ref<shadeon::Animation> animationComp;
        shadeon::AnimationClipPtr clip;
        PlayModes playMode = PlayModes::Blend;
        float blendSpeed = 0.1f;

        static void describe(shadeon::RecordBuilder<AnimationBasedOnName>& r);
    };

    std::vector<AnimationMovementObjs> animationsBasedOnMovement;
    std::vector<AnimationBasedOnName> animationsBasedOnName;
    int i = 0;  // the loop position

    // Registers every entry's clip on its animation under the clip's name, movement entries first.
    void Init();
    void Enable();
    void Disable();
    // Plays the movement entries whose band holds speed; "Idle" when speed is exactly 0.
    void InputSpeed(float speed);
    // Plays the first name entry called namedEvent and returns its clip's length [Unit: s]; 0 and
    // nothing played when no entry has that name.
    float InputName(std::string namedEvent);

    static void describe(shadeon::RecordBuilder<O_AnimationObj>& r) {
        r.field("animationsBasedOnMovement", &O_AnimationObj::animationsBasedOnMovement);
        r.field("animationsBasedOnName", &O_AnimationObj::animationsBasedOnName).field("i", &O_AnimationObj::i);
    }
};

}  // namespace shadeon::game

SHADEON_ENUM_IN(shadeon::game, O_AnimationObj::PlayModes, "Play", "CrossFade", "Blend", "CrossFadeQueued", "PlayQueued");

namespace shadeon::game {

inline void O_AnimationObj::AnimationMovementObjs::describe(shadeon::RecordBuilder<AnimationMovementObjs>& r) {
    r.field("name", &AnimationMovementObjs::name).field("minMaxSpeed", &AnimationMovementObjs::minMaxSpeed);
    r.field("speedEffect", &AnimationMovementObjs::speedEffect).field("animationComp", &AnimationMovementObjs::animationComp);
    r.field("clip", &AnimationMovementObjs::clip).field("playMode", &AnimationMovementObjs::playMode);
    r.field("blendSpeed", &AnimationMovementObjs::blendSpeed);
}

inline void O_AnimationObj::AnimationBasedOnName::describe(shadeon::RecordBuilder<AnimationBasedOnName>& r) {
    r.field("name", &AnimationBasedOnName::name).field("speed", &AnimationBasedOnName::speed);
    r.field("animationComp", &AnimationBasedOnName::animationComp).field("clip", &AnimationBasedOnName::clip);
    r.field("playMode", &AnimationBasedOnName::playMode).field("blendSpeed", &AnimationBasedOnName::blendSpeed);
}

}  // namespace shadeon::game
