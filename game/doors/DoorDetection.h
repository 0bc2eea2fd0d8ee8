#pragma once
#include <string>

#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "math/Color.h"
#include "physics/RayHit.h"
#include "physics/VolumeListener.h"

namespace shadeon::game {

// The player's side of the doors: tracks whether the player stands in a zone (a trigger volume
// whose object name contains "Trigger"), casts the look-at ray for zones that need it, and shows
// two prompts: one while inside a zone, one while looking at a zone's look object. At start-up it
// names and tags its object "Player" and keeps the player's camera from drawing the zones.
class DoorDetection : public shadeon::Behaviour, public shadeon::VolumeListener {
public:
    // ---- designer-set
    // Length of the look-at ray. [Unit: m] [Limit: >= 0]
    float Reach = 2;
    shadeon::Ref<shadeon::SceneObject> LookingAtTemplate;
    shadeon::Ref<shadeon::SceneObject> InTriggerZoneLookingAtTemplate;
    // Draws the ray in the editor's debug view; headless runs draw nothing.
    bool DebugRay = false;
    shadeon::Color DebugRayColor{0, 1, 0, 1};

    // ---- working state
    bool LookingAt = false;
    // The last hit of the look-at ray.
    shadeon::RayHit hitPublic;
    shadeon::Ref<shadeon::SceneObject> LookingAtTemplateInstance;
    bool LookingAtTextActive = false;
    shadeon::Ref<shadeon::SceneObject> InTriggerZoneLookingAtTemplateInstance;
    bool InTriggerZoneTextActive = false;
    bool inzone = false;

    // Casts the look-at ray, updates LookingAt and the look prompt; returns LookingAt. A null
    // object is never looked at.
    bool CheckIfLookingAt(shadeon::SceneObject* obj);
    // Casts the same ray and only updates the look prompt (removing it at the end of the frame).
    void CheckUIPrompts(shadeon::SceneObject* obj);

    void onStart() override;
    void onFrame() override;
    void onVolumeEnter(shadeon::Collider& other) override;
    void onVolumeStay(shadeon::Collider& other) override;
    void onVolumeLeave(shadeon::Collider& other) override;

    static void describe(shadeon::ClassBuilder<DoorDetection>& c);

private:
    // The look-at test: the main camera's centre ray, at most Reach long, hits a collider whose
    // object has obj's name.
    bool looksAt(const shadeon::SceneObject* obj);
    void showLookPrompt();
    shadeon::SceneObject& showPrompt(const shadeon::SceneObject& templ);
};

}  // namespace shadeon::game
