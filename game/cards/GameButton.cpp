/*
 * Polls mouse and touch input each frame, collects the new presses as screen points and casts a
 * ray through each one. A press counts for this button only when the nearest thing hit is its own
 * object, and the message then goes to the game on the parent.
 */
#include "cards/GameButton.h"

#include <vector>

#include "cards/CardGame.h"
#include "cards/DepthSort.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "input/Input.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "render/Camera.h"

namespace shadeon::game {

namespace {

// The camera carrying DepthSort, else the main camera.
shadeon::Camera* tableCamera(const shadeon::World& world) {
    for (shadeon::Camera* cam : shadeon::allCameras(world))
        if (cam->object().getComponent<DepthSort>()) return cam;
    return shadeon::mainCamera(world);
}

}  // namespace

void GameButton::onFrame() {
    const shadeon::Input* input = world().tryService<shadeon::Input>();
    shadeon::PhysicsWorld* physics = world().tryService<shadeon::PhysicsWorld>();
    if (!input || !physics) return;
    std::vector<shadeon::Vec2> presses;
    if (input->mouseButtonDown(0)) presses.push_back(input->mousePosition());
    // When touches also press the mouse, the mouse test has already taken the tap, and adding it
    // here would send the message twice.
    for (const shadeon::Touch& touch : input->touches())
        if (touch.phase == shadeon::TouchPhase::Began && !input->touchesPressMouse()) presses.push_back(touch.position);
    if (presses.empty()) return;
    const shadeon::Camera* cam = tableCamera(world());
    if (!cam) return;
    for (shadeon::Vec2 p : presses) {
        shadeon::RayHit hit;
        if (!physics->rayCast(cam->screenPointToRay({p.x, p.y, 0}), hit, cam->farClip)) continue;
        // Something in front of the button, or another button, takes the press instead.
        if (!hit.collider || &hit.collider->object() != &object()) continue;
        shadeon::Transform* parent = transform().parent();
        if (CardGame* game = parent ? parent->object().getComponent<CardGame>() : nullptr) game->OnButton(Message);
    }
}

}  // namespace shadeon::game
