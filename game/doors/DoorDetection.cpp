/*
 * Keeps the zone flag and the two prompts in step. Volume callbacks set the flag, onFrame shows or
 * removes prompts from it, and the look tests cast a ray whenever a caller asks. Each prompt has
 * an active flag that allows one copy at a time and must change together with its instance.
 */
#include "doors/DoorDetection.h"

#include "core/Behaviour.h"
#include "core/Layers.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "render/Camera.h"

namespace shadeon::game {

void DoorDetection::onStart() {
    object().setName("Player");
    object().setTag("Player");
    if (shadeon::Camera* cam = object().getComponentInChildren<shadeon::Camera>())
        cam->cullingMask &= ~shadeon::Layers::maskOf(world().layers().layerOf("Trigger Zones"));
}

void DoorDetection::onVolumeEnter(shadeon::Collider& other) {
    // The volume reported last decides the flag, whatever it held before.
    inzone = other.object().name().find("Trigger") != std::string::npos;
}

// Applying the same test on a stay lets a zone that is still occupied set the flag again after
// leaving another volume cleared it.
void DoorDetection::onVolumeStay(shadeon::Collider& other) { onVolumeEnter(other); }

void DoorDetection::onVolumeLeave(shadeon::Collider&) { inzone = false; }

shadeon::SceneObject& DoorDetection::showPrompt(const shadeon::SceneObject& templ) {
    shadeon::SceneObject& prompt = world().instantiate(templ);
    prompt.transform().setParent(&transform(), true);
    return prompt;
}

void DoorDetection::onFrame() {
    if (inzone) {
        if (!InTriggerZoneTextActive && InTriggerZoneLookingAtTemplate) {
            InTriggerZoneLookingAtTemplateInstance = &showPrompt(*InTriggerZoneLookingAtTemplate);
            InTriggerZoneTextActive = true;
        }
        // Inside a zone the look prompt is left to CheckIfLookingAt and CheckUIPrompts; outside,
        // the code below removes both prompts.
        return;
    }
    if (InTriggerZoneTextActive) {
        // The instance may already be gone, so it is tested before use, while the flag is cleared
        // either way.
        if (InTriggerZoneLookingAtTemplateInstance) world().destroyNow(*InTriggerZoneLookingAtTemplateInstance);
        InTriggerZoneTextActive = false;
    }
    if (LookingAtTextActive) {
        if (LookingAtTemplateInstance) world().destroy(*LookingAtTemplateInstance);
        LookingAtTextActive = false;
    }
}

bool DoorDetection::looksAt(const shadeon::SceneObject* obj) {
    shadeon::Camera* cam = shadeon::mainCamera(world());
    shadeon::PhysicsWorld* physics = world().tryService<shadeon::PhysicsWorld>();
    if (!cam || !physics) return false;
    const shadeon::Ray ray = cam->viewportPointToRay({0.5f, 0.5f, 0});
    shadeon::RayHit hit;
    if (!physics->rayCast(ray, hit, Reach)) return false;
    // Stored for whatever was hit, even when it isn't obj; a miss keeps the previous hit.
    hitPublic = hit;
    // Names are compared, not identities, so another object with the same name also counts as
    // looked at.
    return obj && hit.collider && hit.collider->object().name() == obj->name();
}

void DoorDetection::showLookPrompt() {
    if (!LookingAtTextActive && LookingAtTemplate) {
        LookingAtTemplateInstance = &showPrompt(*LookingAtTemplate);
        LookingAtTextActive = true;
    }
}

bool DoorDetection::CheckIfLookingAt(shadeon::SceneObject* obj) {
    LookingAt = looksAt(obj);
    if (LookingAt) {
        showLookPrompt();
    } else if (LookingAtTextActive) {
        // The copy is destroyed at once here, whereas CheckUIPrompts leaves that to the end of the
        // frame.
        if (LookingAtTemplateInstance) world().destroyNow(*LookingAtTemplateInstance);
        LookingAtTextActive = false;
    }
    return LookingAt;
}

void DoorDetection::CheckUIPrompts(shadeon::SceneObject* obj) {
    // LookingAt stays as CheckIfLookingAt last set it.
    if (looksAt(obj)) {
        showLookPrompt();
    } else if (LookingAtTextActive) {
        if (LookingAtTemplateInstance) world().destroy(*LookingAtTemplateInstance);
        LookingAtTextActive = false;
    }
}

void DoorDetection::describe(shadeon::ClassBuilder<DoorDetection>& c) {
    using D = DoorDetection;
    c.name("DoorDetection").base<shadeon::Behaviour>();
    c.field("Reach", &D::Reach).field("LookingAtTemplate", &D::LookingAtTemplate);
    c.field("InTriggerZoneLookingAtTemplate", &D::InTriggerZoneLookingAtTemplate);
    c.field("DebugRay", &D::DebugRay).field("DebugRayColor", &D::DebugRayColor);
}

}  // namespace shadeon::game
