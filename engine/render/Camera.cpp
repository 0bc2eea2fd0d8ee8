/*
 * Converts points between screen, viewport, view and world space and builds a camera's matrices
 * and picking rays. Conversions to and from world space take the pose from the object's Transform
 * and the view's size from halfExtents(), which rests on pixelRect() and so on the Screen service.
 * Only the tangent of the field of view is cached, so changed public fields count from the next
 * call.
 */
#include "render/Camera.h"

#include <algorithm>
#include <cmath>

#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "math/Scalar.h"
#include "render/Screen.h"

namespace shadeon {

Rect Camera::pixelRect() const {
    const Screen* s = world().tryService<Screen>();
    const float w = static_cast<float>(s ? s->width() : Screen::kDefaultWidth);
    const float h = static_cast<float>(s ? s->height() : Screen::kDefaultHeight);
    return {viewport.x * w, viewport.y * h, viewport.width * w, viewport.height * h};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height == 0 ? 1.0f : r.width / r.height;
}

float Camera::tanHalfFov() const {
    // cachedFov_ starts at -1, outside the allowed angles, so the first call computes the tangent.
    if (fieldOfView != cachedFov_) {
        cachedFov_ = fieldOfView;
        cachedTanHalfFov_ = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    }
    return cachedTanHalfFov_;
}

// At 90 degrees the half height is tan(45) = 1, and 1920 x 1080 pixels then give a half width of
// about 1.78.
void Camera::halfExtents(const Rect& pixels, float& halfWidth, float& halfHeight) const {
    halfHeight = orthographic ? orthographicSize : tanHalfFov();
    halfWidth = halfHeight * (pixels.height == 0 ? 1.0f : pixels.width / pixels.height);
}

void Camera::halfExtents(float& halfWidth, float& halfHeight) const { halfExtents(pixelRect(), halfWidth, halfHeight); }

Mat4 Camera::projectionMatrix() const {
    if (!orthographic) return Mat4::perspective(fieldOfView, aspect(), nearClip, farClip);
    float hw, hh;
    halfExtents(hw, hh);
    return Mat4::ortho(-hw, hw, -hh, hh, nearClip, farClip);
}

Mat4 Camera::worldToCamera() const {
    const Transform& t = transform();
    // Undoes the pose in reverse order: the translation brings the camera to the origin, then the
    // inverse rotation turns its axes onto the view's.
    return Mat4::rotation(t.rotation().inverse()) * Mat4::translation(-t.position());
}

Mat4 Camera::cameraToWorld() const {
    const Transform& t = transform();
    return Mat4::trs(t.position(), t.rotation(), {1, 1, 1});
}

Vec3 Camera::viewPoint(Vec3 v) const {
    float hw, hh;
    halfExtents(hw, hh);
    // A perspective view widens in proportion to depth, an orthographic one does not. With hw = 1,
    // viewport x = 1 lies at view x = 10 for z = 10.
    const float scale = orthographic ? 1.0f : v.z;
    return {(v.x * 2 - 1) * hw * scale, (v.y * 2 - 1) * hh * scale, v.z};
}

Ray Camera::viewportPointToRay(Vec3 v) const {
    const Transform& t = transform();
    const Quat rot = t.rotation();
    const Vec3 nearPoint = viewPoint({v.x, v.y, nearClip});
    // A perspective camera sits at the origin of view space, so the vector to the near point is
    // also the ray's direction.
    const Vec3 direction = orthographic ? Vec3::forward() : nearPoint;
    return Ray(t.position() + rot * nearPoint, rot * direction);
}

// The hot path of touch dispatch: one pixel-rectangle look-up and one pose read.
Ray Camera::screenPointToRay(Vec3 screenPixel) const {
    const Rect r = pixelRect();
    // A rectangle without width or height would divide by zero; 0 puts the point on its left or
    // bottom edge instead.
    const float vx = r.width == 0 ? 0 : (screenPixel.x - r.x) / r.width;
    const float vy = r.height == 0 ? 0 : (screenPixel.y - r.y) / r.height;
    float hw, hh;
    halfExtents(r, hw, hh);
    const float scale = orthographic ? 1.0f : nearClip;
    const Vec3 nearPoint{(vx * 2 - 1) * hw * scale, (vy * 2 - 1) * hh * scale, nearClip};
    const Transform& t = transform();
    const Quat rot = t.rotation();
    const Vec3 direction = orthographic ? Vec3::forward() : nearPoint;
    return Ray(t.position() + rot * nearPoint, rot * direction);
}

Vec3 Camera::viewportToWorldPoint(Vec3 v) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * viewPoint(v);
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const { return viewportToWorldPoint(screenToViewportPoint(screen)); }

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const Transform& t = transform();
    const Vec3 p = t.rotation().inverse() * (world - t.position());
    float hw, hh;
    halfExtents(hw, hh);
    const float scale = orthographic ? 1.0f : p.z;
    // Inverse of viewPoint(): p.x = hw * scale gives (1 + 1) * 0.5 = 1, the right edge.
    return {(p.x / (hw * scale) + 1) * 0.5f, (p.y / (hh * scale) + 1) * 0.5f, p.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }

Vec3 Camera::viewportToScreenPoint(Vec3 v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::screenToViewportPoint(Vec3 screen) const {
    const Rect r = pixelRect();
    return {r.width == 0 ? 0 : (screen.x - r.x) / r.width, r.height == 0 ? 0 : (screen.y - r.y) / r.height, screen.z};
}

Camera* mainCamera(const World& world) {
    for (SceneObject* o : world.findAllByTag("MainCamera"))
        for (Camera* c : o->getComponents<Camera>())
            if (c->enabled()) return c;
    return nullptr;
}

std::vector<Camera*> allCameras(const World& world) {
    std::vector<Camera*> cameras;
    for (Camera* c : world.findComponents<Camera>())
        if (c->enabled()) cameras.push_back(c);
    // A plain sort could swap cameras of equal depth and so change which of them draws last.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

}  // namespace shadeon
