#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "math/Mat4.h"
#include "math/Quat.h"
#include "math/Vec3.h"

namespace shadeon {

template <class T>
class ClassBuilder;

enum class Space { Self, World };

// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// World values are derived from the parent chain on demand. Rotations are kept normalised.
class Transform final : public Component {
public:
    static void describe(ClassBuilder<Transform>& c);

    // ---- local pose (relative to the parent)
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; touch(); }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { localRotation_ = q.normalized(); touch(); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; touch(); }
    // [Unit: degrees] each angle in [0, 360).
    Vec3 localEuler() const { return localRotation_.toEuler(); }
    void setLocalEuler(Vec3 e) { localRotation_ = Quat::euler(e); touch(); }

    // ---- world pose
    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 euler() const { return rotation().toEuler(); }
    void setEuler(Vec3 e) { setRotation(Quat::euler(e)); }
    void setPositionAndRotation(Vec3 p, Quat q);
    // Approximate world scale (exact without rotated non-uniform parents).
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    // Turns the object so that +z points along `direction`.
    void setForward(Vec3 direction);

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    // Local point to world point (position, rotation and scale).
    Vec3 transformPoint(Vec3 p) const;
    // Local direction to world direction (rotation only).
    Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
    // Local vector to world vector (rotation and scale).
    Vec3 transformVector(Vec3 v) const;
    Vec3 inverseTransformPoint(Vec3 p) const;
    Vec3 inverseTransformDirection(Vec3 d) const { return rotation().inverse() * d; }
    Vec3 inverseTransformVector(Vec3 v) const;

    void translate(Vec3 offset, Space relativeTo = Space::Self);
    // Rotates by Euler angles [Unit: degrees], about local axes (Self) or world axes.
    void rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    // Turns +z towards the target point, +y towards `up`.
    void lookAt(Vec3 target, Vec3 up = Vec3::up());

    // ---- hierarchy
    Transform* parent() const { return parent_; }
    // With keepWorldPose the object stays where it is in the world; otherwise its local values
    // are kept and it moves with the new parent. A null parent makes it a scene root.
    void setParent(Transform* parent, bool keepWorldPose = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Descendant by a "/"-separated path of names (direct children first), or null.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& other) const;  // true also for itself
    int siblingIndex() const;
    void setSiblingIndex(int index);

    // Grows whenever any transform's pose or parent changes, so engine modules that mirror
    // poses (physics) can tell cheaply whether anything moved since they last looked.
    static uint64_t poseEpoch() { return poseEpoch_; }
    // The same count for the transforms an engine module mirrors (those of colliders and bodies
    // and their parents, see markMirrored): moving any other object leaves it alone, so physics
    // queries after a script moved a bullet or an effect re-check nothing.
    static uint64_t mirroredEpoch() { return mirroredEpoch_; }
    // Marks this transform and its parents as mirrored (for good; a parent it is moved under
    // later is marked too).
    void markMirrored();
    // The epoch of the latest change to this transform's own pose or parent, or to any of its
    // parents': a pose mirrored at epoch E is still right while poseStamp() <= E.
    uint64_t poseStamp() const {
        uint64_t s = stamp_;
        for (const Transform* t = parent_; t; t = t->parent_) s = s > t->stamp_ ? s : t->stamp_;
        return s;
    }

private:
    friend class World;
    friend class SceneObject;
    void touch() {
        stamp_ = ++poseEpoch_;
        if (mirrored_) ++mirroredEpoch_;
    }
    static inline uint64_t poseEpoch_ = 0;
    static inline uint64_t mirroredEpoch_ = 0;
    uint64_t stamp_ = 0;
    bool mirrored_ = false;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace shadeon
