#pragma once
#include <cstdint>
#include <vector>

#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "math/Color.h"
#include "math/Mat4.h"
#include "math/Ray.h"
#include "math/Rect.h"
#include "math/Vec3.h"

namespace shadeon {

// What a camera renders besides colour, for effects that read the scene's depth.
enum class DepthTextureMode { None, Depth, DepthNormals };

// What a camera clears in its viewport before it draws: colour and depth, depth only (to draw
// over the cameras before it, such as a GUI camera over the world), or nothing.
enum class CameraClear { Color, Depth, Nothing };

}  // namespace shadeon

SHADEON_ENUM(shadeon::DepthTextureMode, "None", "Depth", "DepthNormals");
SHADEON_ENUM(shadeon::CameraClear, "Color", "Depth", "Nothing");

namespace shadeon {

class World;

// A view into the world from its object's position, looking along the object's +z with its +y
// up (the object's scale is ignored). Perspective or orthographic.
//
// Spaces used by the conversions:
//   screen   pixels of the whole screen, origin bottom-left, y up (size from the Screen service,
//            1920 x 1080 without one);
//   viewport the camera's own rectangle on the screen: (0, 0) its bottom-left corner, (1, 1) its
//            top-right;
//   depth    the z of a screen or viewport point is the distance from the camera along its
//            forward axis [Unit: m], not the distance to the camera.
class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60;        // full vertical angle [Unit: degrees] [Limit: 0 < fov < 180]
    float orthographicSize = 5;    // half the view's height when orthographic [Unit: m] [Limit: > 0]
    float nearClip = 0.3f;         // [Unit: m] [Limit: 0 < nearClip < farClip]
    float farClip = 1000;          // [Unit: m]
    // The part of the screen drawn to, in screen fractions: [0, 0, 1, 1] is the whole screen.
    // Not clipped to the screen.
    Rect viewport{0, 0, 1, 1};
    // Drawing order: cameras with a lower depth draw first.
    float depth = 0;
    // Bit n set: objects on layer n are drawn.
    uint32_t cullingMask = 0xFFFFFFFFu;
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
    Color clearColor = Color::black();
    CameraClear clear = CameraClear::Color;

    // The viewport in screen pixels. [Unit: px]
    Rect pixelRect() const;
    // Width over height of pixelRect(); 1 when it has no height.
    float aspect() const;

    // View space to clip space, by the conventions of Mat4::perspective() and Mat4::ortho().
    Mat4 projectionMatrix() const;
    // World space to view space (the camera at the origin looking along +z, left-handed).
    Mat4 worldToCamera() const;
    Mat4 cameraToWorld() const;

    // The ray from the near clip plane through the point (its z is ignored): from the camera
    // outwards for a perspective camera, along the camera's forward for an orthographic one.
    Ray screenPointToRay(Vec3 screenPixel) const;
    Ray viewportPointToRay(Vec3 viewportPoint) const;
    // The world point at the screen or viewport point and at distance z along the camera's forward.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 viewportToWorldPoint(Vec3 viewportPoint) const;
    // Where a world point appears; z is its distance along the camera's forward (negative behind
    // the camera, where x and y of a perspective camera are mirrored; undefined at z = 0).
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 viewportToScreenPoint(Vec3 viewportPoint) const;
    Vec3 screenToViewportPoint(Vec3 screen) const;

    static void describe(ClassBuilder<Camera>& c) {
        c.name("Camera");
        c.field("orthographic", &Camera::orthographic).field("fieldOfView", &Camera::fieldOfView);
        c.field("orthographicSize", &Camera::orthographicSize).field("nearClip", &Camera::nearClip);
        c.field("farClip", &Camera::farClip).field("viewport", &Camera::viewport).field("depth", &Camera::depth);
        c.field("cullingMask", &Camera::cullingMask).field("depthTextureMode", &Camera::depthTextureMode);
        c.field("clearColor", &Camera::clearColor).field("clear", &Camera::clear);
    }

private:
    // Half the view's width and height at view depth 1 (perspective) or in metres (orthographic).
    void halfExtents(float& halfWidth, float& halfHeight) const;
    // The same from a pixel rectangle already at hand.
    void halfExtents(const Rect& pixels, float& halfWidth, float& halfHeight) const;
    // View-space point at viewport point v and view depth z.
    Vec3 viewPoint(Vec3 v) const;
    // tan(fieldOfView / 2), recomputed only when the field of view changes.
    float tanHalfFov() const;
    mutable float cachedFov_ = -1;
    mutable float cachedTanHalfFov_ = 0;
};

// The camera scripts mean by "the main camera": the first enabled Camera on an active object
// tagged "MainCamera", in look-up order; null when there is none.
Camera* mainCamera(const World& world);
// Every enabled Camera on an active object, by depth (lowest first; equal depths keep look-up order).
std::vector<Camera*> allCameras(const World& world);

}  // namespace shadeon
