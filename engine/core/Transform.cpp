/*
 * Derives world poses by walking up the parent chain on each call, and converts world-space writes
 * into the local values that are stored. Pose changes go through setters that end in touch(),
 * which stamps them for modules that mirror poses. Changes of parent are handed to World.
 */
#include "core/Transform.h"

#include "core/ClassBuilder.h"
#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon {

void Transform::describe(ClassBuilder<Transform>& c) { c.name("Transform"); }

void Transform::markMirrored() {
    // The walk can stop at the first marked transform because its parents are already marked. The
    // epoch still grows, so modules comparing it look again.
    for (Transform* t = this; t && !t->mirrored_; t = t->parent_) t->mirrored_ = true;
    ++mirroredEpoch_;
}

Vec3 Transform::position() const {
    return parent_ ? parent_->localToWorld().multiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->worldToLocal().multiplyPoint3x4(p) : p;
    touch();
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    // Parents multiply from the left, so the root's rotation is applied last.
    for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return q;
}

void Transform::setRotation(Quat q) {
    // World rotation is parent times local, so the parent's inverse on the left leaves the local
    // part.
    localRotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized();
    touch();
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vec3::scale(s, t->localScale_);
    return s;
}

void Transform::setForward(Vec3 direction) {
    // A direction shorter than about 1e-6 gives no usable heading, so the rotation stays as it
    // was.
    if (direction.lengthSquared() < 1e-12f) return;
    setRotation(Quat::lookRotation(direction, Vec3::up()));
}

Mat4 Transform::localToWorld() const {
    Mat4 m = Mat4::trs(localPosition_, localRotation_, localScale_);
    for (const Transform* t = parent_; t; t = t->parent_)
        m = Mat4::trs(t->localPosition_, t->localRotation_, t->localScale_) * m;
    return m;
}

Mat4 Transform::worldToLocal() const { return localToWorld().inverse(); }

Vec3 Transform::transformPoint(Vec3 p) const { return localToWorld().multiplyPoint3x4(p); }
Vec3 Transform::transformVector(Vec3 v) const { return localToWorld().multiplyVector(v); }
Vec3 Transform::inverseTransformPoint(Vec3 p) const { return worldToLocal().multiplyPoint3x4(p); }
Vec3 Transform::inverseTransformVector(Vec3 v) const { return worldToLocal().multiplyVector(v); }

void Transform::translate(Vec3 offset, Space relativeTo) {
    setPosition(position() + (relativeTo == Space::Self ? transformDirection(offset) : offset));
}

void Transform::rotate(Vec3 eulerDegrees, Space relativeTo) {
    const Quat q = Quat::euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat q = Quat::axisAngle(axis, degrees);
    // Swings the offset from the point, then turns the object by the same amount: half a turn
    // about y through the origin takes (1, 0, 0) to (-1, 0, 0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    const Vec3 d = target - position();
    if (d.lengthSquared() < 1e-12f) return;
    setRotation(Quat::lookRotation(d, up));
}

void Transform::setParent(Transform* parent, bool keepWorldPose) { object().world().reparent(*this, parent, keepWorldPose); }

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::child(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)] : nullptr;
}

Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        // The first child with the name wins at each level, with no backtracking: for "arm/hand",
        // a second "arm" is not tried if the first has no "hand". An empty path returns this
        // transform.
        for (const Transform* c : at->children_)
            if (c->object().name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>{};
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == this) return static_cast<int>(i);
    // Roots have no parent list, so their index comes from the world's root list.
    if (!parent_) {
        const auto& roots = object().world().sceneRoots();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (&roots[i]->transform() == this) return static_cast<int>(i);
    }
    return 0;
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    // Removed first, so the index counts the remaining siblings: moving A to 1 in A, B, C gives B,
    // A, C. Too large an index puts it last.
    std::erase(list, this);
    const std::size_t at = index < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(index), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

}  // namespace shadeon
