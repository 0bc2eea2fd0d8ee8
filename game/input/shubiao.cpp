/*
 * Turns an object straight from the mouse axes, without smoothing. Pitch is accumulated in
 * m_rotationY and written out negated, while yaw lives in the transform and is changed from its
 * current value.
 */
#include "input/shubiao.h"

#include "core/Application.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "input/Input.h"
#include "math/Scalar.h"
#include "physics/RigidBody.h"

namespace shadeon::game {

using namespace shadeon;

void shubiao::onStart() {
    // Keeps physics from turning the body against the mouse.
    if (RigidBody* body = object().getComponent<RigidBody>()) body->setFreezeRotation(true);
}

void shubiao::onFrame() {
    const Input& input = world().service<Input>();
    Transform& t = transform();
    switch (m_axes) {
        case RotationAxes::MouseX: t.rotate({0, input.axis("Mouse X") * m_sensitivityX, 0}); break;
        case RotationAxes::MouseXAndY: {
            const float yaw = t.localEuler().y + input.axis("Mouse X") * m_sensitivityX;
            // The limit applies to the stored sum, not to an angle read back: 40 plus 10 stops at
            // 45, and moving back responds at once.
            m_rotationY = clamp(m_rotationY + input.axis("Mouse Y") * m_sensitivityY, m_minimumY, m_maximumY);
            t.setLocalEuler({-m_rotationY, yaw, 0});
            break;
        }
        case RotationAxes::MouseY:
            m_rotationY = clamp(m_rotationY + input.axis("Mouse Y") * m_sensitivityY, m_minimumY, m_maximumY);
            // Writes the current yaw back unchanged and sets roll to 0.
            t.setLocalEuler({-m_rotationY, t.localEuler().y, 0});
            break;
    }
    app().setCursorVisible(false);
}

}  // namespace shadeon::game
