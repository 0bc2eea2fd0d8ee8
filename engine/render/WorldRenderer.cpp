/*
 * Draws a world with OpenGL, one frame per draw() call. The frame is first flattened into two
 * lists, items (one per sub-mesh or particle) and lights, which the passes then only read and
 * point into. One spot light at most gets a shadow map, rendered before the cameras because each
 * of them samples it. Each camera then culls, picks lights, sorts and uploads its own instances,
 * lays down opaque depth and shades in queue order; the screen quads come last. The instance
 * buffer is shared by the passes, so a pass must issue its draws before the next one uploads.
 */
#include "render/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <stdexcept>
#include <vector>

#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "math/Scalar.h"
#include "render/Camera.h"
#include "render/Display.h"
#include "render/Light.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/ParticleEffect.h"
#include "render/SceneLighting.h"
#include "render/ScreenDrawList.h"
#include "render/detail/Frustum.h"
#include "render/detail/GlProgram.h"
#include "render/detail/Instance.h"
#include "render/detail/MeshCache.h"
#include "render/detail/ScreenPass.h"
#include "render/detail/Shaders.h"
#include "render/detail/TextureStore.h"

namespace shadeon {

using namespace detail;

namespace {

// How a material's shader name draws.
enum class Queue : std::uint8_t { Opaque, Transparent, Additive, Overlay };

// The defaults, lit and opaque, are also what a sub-mesh without a material gets.
struct Surface {
    bool lit = true;
    Queue queue = Queue::Opaque;
};

// Built-in shaders by name: "Standard" (also "Lit" and an empty name), "Unlit", "Transparent",
// "Additive" and "UI". A colour with alpha below 1 draws blended whatever the shader.
bool surfaceFor(const std::string& name, Surface& s) {
    // Names are matched exactly, including case.
    if (name.empty() || name == "Standard" || name == "Lit") s = {true, Queue::Opaque};
    else if (name == "Unlit") s = {false, Queue::Opaque};
    else if (name == "Transparent") s = {true, Queue::Transparent};
    else if (name == "Additive") s = {false, Queue::Additive};
    else if (name == "UI") s = {false, Queue::Overlay};
    else {
        // An unknown name still yields a drawable surface; the false result only lets the caller
        // report it.
        s = {true, Queue::Opaque};
        return false;
    }
    return true;
}

// One drawable of the frame. The mesh is borrowed from the mesh cache, so an item is good only
// until the cache is trimmed or the next gather().
struct Item {
    const GpuMesh* mesh;
    Mat4 model;
    Bounds bounds;  // world space
    // One bit for layers 0 to 31, or 0 for a layer outside them, which no camera mask can match.
    std::uint32_t layerBit;
    Color color;
    GLuint texture;  // 0: none
    Surface surface;
};

// A light with its world-space values worked out once per frame. The colour already includes the
// intensity, and cosHalf is the cosine of half the spot angle.
struct FrameLight {
    const Light* light;
    Vec3 position, direction;
    int kind;  // 0 directional, 1 point, 2 spot
    Color color;
    float range, cosHalf;
};

// Linear to sRGB, for colours that reach the target without passing through a shader. Input
// outside 0..1 is clamped; 0.5 becomes about 0.735.
float encodeSrgb(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

// The world box around a local box moved by `m`.
Bounds transformBounds(const Mat4& m, const Bounds& b) {
    // The centre moves as a point, while the extents use the absolute values of the 3x3 part,
    // which gives the tightest axis-aligned box around the turned one. Half-sizes (1, 2, 3) turned
    // 90 degrees about z become (2, 1, 3).
    const Vec3 c = m.multiplyPoint3x4(b.center);
    Vec3 e{0, 0, 0};
    for (int row = 0; row < 3; ++row) {
        const float v = std::fabs(m(row, 0)) * b.extents.x + std::fabs(m(row, 1)) * b.extents.y +
                        std::fabs(m(row, 2)) * b.extents.z;
        (row == 0 ? e.x : row == 1 ? e.y : e.z) = v;
    }
    return {c, e};
}

// Clamping the point to the box gives the nearest point of the box, so the result is 0 inside. For
// a box from 0 to 2 on each axis and the point (5, 1, 1) the nearest point is (2, 1, 1) and the
// distance 3.
float distanceToBox(Vec3 p, const Bounds& b) {
    const Vec3 lo = b.min(), hi = b.max();
    const Vec3 q{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
    return (p - q).length();
}

}  // namespace

// Holds the GL objects, the caches and the scratch lists of a frame. The lists are members so that
// their memory is reused from frame to frame.
struct WorldRenderer::Impl {
    // Must outlive this object, because the destructor still calls it.
    Display& display;
    GlProgram world, depth;
    struct {
        GLint viewProjection, shadowMatrix, lit, textured, texture, shadowMap, lightPosition, lightDirection,
            lightColor, lightShadow, ambient, cameraPosition, fog, fogColor, objectLightCount, objectLights;
    } u{};
    GLint depthViewProjection = -1;
    TextureStore textures;
    MeshCache meshes;
    std::unique_ptr<ScreenPass> screen;
    GLuint instanceBuffer = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 0;
    RenderQuality quality;
    bool appliedVsync = true;  // a window opens with its own setting; the first frame applies ours
    VideoFrameSource* video = nullptr;
    Log* log = nullptr;
    Log& logFor(World& w) { return log ? *log : w.log(); }
    FrameStats stats;
    std::uint64_t frame = 0;
    // Shader names already reported, so each is logged once and not every frame.
    std::set<std::string> unknownShaders;

    std::vector<Item> items;
    // shadowLight() and drawCamera() keep pointers into this list, so it must not change between
    // gather() and the last camera.
    std::vector<FrameLight> lights;
    std::vector<Instance> instances;
    std::vector<std::size_t> order;

    explicit Impl(Display& d) : display(d) {
        // Set to the opposite of the wanted value, so the first draw() sees a difference and
        // applies the setting.
        appliedVsync = !quality.verticalSync;
        display.beginFrame();
        std::string error;
        if (!world.build(d.api(), kWorldVertex, kWorldFragment, error)) throw std::runtime_error("world shader: " + error);
        if (!depth.build(d.api(), kDepthVertex, kDepthFragment, error)) throw std::runtime_error("depth shader: " + error);
        const GLuint p = world.id();
        auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
        // Filled by position: the names must stay in the order in which the fields of u are
        // declared.
        u = {at("uViewProjection"), at("uShadowMatrix"), at("uLit"), at("uTextured"), at("uTexture"),
             at("uShadowMap"), at("uLightPosition"), at("uLightDirection"), at("uLightColor"), at("uLightShadow"),
             at("uAmbient"), at("uCameraPosition"), at("uFog"), at("uFogColor"), at("uObjectLightCount"), at("uObjectLights")};
        depthViewProjection = depth.uniform("uViewProjection");
        screen = std::make_unique<ScreenPass>(d.api());
        glGenBuffers(1, &instanceBuffer);
        makeShadowMap(quality.shadowMapSize);
    }

    // The body runs before the members are destroyed, so beginFrame() comes ahead of their
    // clean-up as well as the deletes below.
    ~Impl() {
        display.beginFrame();
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowTexture);
    }

    // Creates the depth texture and its framebuffer, or replaces them when the size changes. The
    // clamp comes before the comparison, so a request for 8192 while the map is 4096 rebuilds
    // nothing. shadowSize starts at 0, which no clamped size equals, so the first call does create
    // them.
    void makeShadowMap(int size) {
        size = std::clamp(size, 256, 4096);
        if (size == shadowSize) return;
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTexture) glDeleteTextures(1, &shadowTexture);
        shadowSize = size;
        glGenTextures(1, &shadowTexture);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With comparison on, a shadow sampler gets the result of testing its reference depth
        // against the stored one, not the depth itself: a point no farther from the light than the
        // stored surface passes.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        // The framebuffer has only a depth attachment, so drawing and reading of colour are turned
        // off for it.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }

    // Rebuilds items and lights from the world's components. Texture quality and content root must
    // be set before this runs, since textures are fetched here. No culling is done, because the
    // shadow light and each camera see different parts of the scene.
    void gather(World& w) {
        items.clear();
        lights.clear();
        Log& log = logFor(w);
        for (MeshRenderer* r : w.findComponents<MeshRenderer>()) {
            if (!r->enabled()) continue;
            const MeshFilter* f = r->filter();
            if (!f) continue;
            // One item per sub-mesh, drawn with the material of the same slot.
            const Mesh& source = f->mesh();
            if (source.triangles.empty()) continue;
            // Computed once per mesh and frame, then shared by the lookups of all its sub-meshes.
            const std::uint64_t hash = hashMesh(source);
            const int parts = source.subMeshCount();
            for (int k = 0; k < parts; ++k) {
                const GpuMesh* mesh = meshes.get(source, hash, k, instanceBuffer, frame);
                if (!mesh) continue;
                Item it{mesh, r->transform().localToWorld(), {}, 0, Color::white(), 0, {}};
                it.bounds = transformBounds(it.model, mesh->bounds);
                const int layer = r->object().layer();
                // The range test also guards the shift, which is undefined for a negative count or
                // one of 32 and more.
                it.layerBit = layer >= 0 && layer < 32 ? 1u << layer : 0;
                // Reads the shared material: material() would give every drawn renderer its own
                // copy. An empty slot keeps the item's defaults: white, untextured, lit and
                // opaque.
                if (const MaterialPtr m = r->sharedMaterial(static_cast<std::size_t>(k))) {
                    it.color = m->color;
                    if (!m->mainTexture.empty()) it.texture = textures.texture(m->mainTexture, log);
                    // The name is inserted only when surfaceFor() fails, and insert() reports true
                    // only the first time, so the message appears once per name.
                    if (!surfaceFor(m->shaderName, it.surface) && unknownShaders.insert(m->shaderName).second)
                        log.error("material shader '" + m->shaderName +
                                  "' is not a built-in shader (Standard, Lit, Unlit, Transparent, Additive, UI); drawing it lit");
                }
                // Must follow surfaceFor(), which overwrites the queue. Only the queue changes: an
                // "Unlit" material with alpha 0.5 is blended but stays unlit.
                if (it.surface.queue == Queue::Opaque && it.color.a < 1) it.surface.queue = Queue::Transparent;
                items.push_back(it);
            }
        }
        // Particles: small additive unlit spheres, all of one shape, so they draw instanced.
        for (const ParticleEffect* e : w.findComponents<ParticleEffect>()) {
            if (e->particles().empty()) continue;
            // Built and hashed once for the whole run and shared by every effect, so all particles
            // have the same mesh and can be batched.
            static const Mesh dot = Mesh::sphere();
            static const std::uint64_t dotHash = hashMesh(dot);
            const GpuMesh* mesh = meshes.get(dot, dotHash, 0, instanceBuffer, frame);
            // Every effect needs this same mesh, so without it there is no point in trying the
            // others.
            if (!mesh) break;
            const int layer = e->object().layer();
            const std::uint32_t layerBit = layer >= 0 && layer < 32 ? 1u << layer : 0;
            for (const ParticleEffect::Particle& p : e->particles()) {
                // A negative size would turn the sphere inside out, so it counts as 0.
                const float d = std::max(0.0f, e->sizeOf(p));
                Item it{mesh, Mat4::trs(p.position, Quat::identity(), {d, d, d}), {}, layerBit, e->colorOf(p), 0,
                        Surface{false, Queue::Additive}};
                it.bounds = transformBounds(it.model, mesh->bounds);
                items.push_back(it);
            }
        }
        for (Light* l : w.findComponents<Light>()) {
            // Area lights are dropped here, so below whatever is neither directional nor point can
            // be taken as kind 2, a spot.
            if (!l->enabled() || l->intensity <= 0 || l->kind == LightKind::Area) continue;
            const Transform& t = l->transform();
            const int kind = l->kind == LightKind::Directional ? 0 : l->kind == LightKind::Point ? 1 : 2;
            // The spot angle is the full cone in degrees, held to 1..179 before halving: 60 gives
            // cos 30, about 0.866. The value is filled in for every kind of light.
            lights.push_back({l, t.position(), (t.rotation() * Vec3::forward()).normalized(), kind,
                              l->color * l->intensity, std::max(0.0f, l->range),
                              std::cos(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad)});
        }
    }

    // The spot light with the shadow map: the first with shadows on, else one held at the camera.
    const FrameLight* shadowLight(const Camera* camera) const {
        // Zero turns shadows off; any higher count gives the same single map.
        if (quality.shadowCascades <= 0) return nullptr;
        for (const FrameLight& l : lights)
            if (l.kind == 2 && l.light->shadows) return &l;
        if (!camera) return nullptr;
        const Vec3 eye = camera->transform().position();
        // A spot light without its shadow flag qualifies only within 1 unit of the camera, and the
        // nearest wins: of lights 0.3, 0.8 and 1.2 away, the one at 0.3 is chosen.
        const FrameLight* best = nullptr;
        float bestDistance = 1.0f;
        for (const FrameLight& l : lights)
            if (l.kind == 2 && (l.position - eye).length() <= bestDistance) {
                best = &l;
                bestDistance = (l.position - eye).length();
            }
        return best;
    }

    // World space to the light's clip space. The view is built from position and rotation alone,
    // so a scale on the light's object has no effect.
    static Mat4 shadowViewProjection(const FrameLight& l) {
        const Mat4 view = Mat4::rotation(l.light->transform().rotation().inverse()) * Mat4::translation(-l.position);
        // Four degrees wider than the cone, so that its edge falls inside the map: a 60 degree
        // spot gets a 64 degree projection. The far plane is at least 0.1, which keeps it beyond
        // the near plane at 0.05 even for a light with no range.
        const float angle = std::clamp(l.light->spotAngle + 4, 5.0f, 170.0f);
        return Mat4::perspective(angle, 1, 0.05f, std::max(0.1f, l.range)) * view;
    }

    // Replaces the whole content of the instance buffer with the current list. Both callers return
    // before this when they have nothing to draw.
    void upload() {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                     GL_STREAM_DRAW);
    }

    static Instance instanceOf(const Item& it) {
        Instance in{};
        std::memcpy(in.model, it.model.m, sizeof in.model);
        in.color[0] = it.color.r;
        in.color[1] = it.color.g;
        in.color[2] = it.color.b;
        in.color[3] = it.color.a;
        // -1 marks an unused light slot. drawCamera() fills slots from the front and later counts
        // up to the first -1.
        std::fill(std::begin(in.lights), std::end(in.lights), -1);
        return in;
    }

    // Renders the depth of the opaque items inside the light's frustum. Blended items cast no
    // shadow, and layers are not checked, so an object that a camera's mask leaves out can still
    // cast one.
    void drawShadow(const FrameLight& l, const Mat4& viewProjection) {
        const Frustum frustum(viewProjection);
        instances.clear();
        order.clear();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].surface.queue == Queue::Opaque && frustum.overlaps(items[i].bounds)) order.push_back(i);
        // By mesh (one call each), nearest the light first so hidden depth is not written.
        const Vec3 from = l.position;
        // Mesh id is the first key because the draw loop joins only neighbours with the same mesh.
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (items[a].mesh->id != items[b].mesh->id) return items[a].mesh->id < items[b].mesh->id;
            return distanceToBox(from, items[a].bounds) < distanceToBox(from, items[b].bounds);
        });
        for (std::size_t i : order) instances.push_back(instanceOf(items[i]));
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        // glClear obeys both the scissor box and the depth mask, so both are opened before the map
        // is cleared.
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        // The return comes after the clear, so a frame without casters leaves an empty map and not
        // the shadows of the frame before.
        if (order.empty()) return;
        upload();
        glUseProgram(depth.id());
        glUniformMatrix4fv(depthViewProjection, 1, GL_FALSE, viewProjection.m);
        // Pushes the stored depth slightly away from the light, so a lit surface does not shadow
        // itself through rounding. It is turned off again after the loop, as the camera passes
        // need exact depths.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        // Each run of equal meshes becomes one instanced call, starting at its place in the
        // buffer. Meshes A, A, B give the runs 0..1 and 2, so two calls.
        for (std::size_t first = 0; first < order.size();) {
            const GpuMesh* mesh = items[order[first]].mesh;
            std::size_t end = first + 1;
            while (end < order.size() && items[order[end]].mesh == mesh) ++end;
            glBindVertexArray(mesh->vao);
            bindInstanceAttributes(instanceBuffer, first);
            glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - first));
            ++stats.drawCalls;
            first = end;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        stats.shadow = true;
    }

    // Draws what one camera sees into its part of the target. It reads the shared items and
    // lights, but its light numbers are its own: an index or mask bit refers to the sorted list
    // built here, not to the lights member.
    void drawCamera(const Camera& cam, const FrameLight* shadowed, const Mat4& shadowMatrix,
                    const SceneLighting* lighting) {
        const int tw = display.width(), th = display.height();
        // The camera's pixels clipped to the target, used for the scissor box. On a target 1920
        // wide, x = -0.25 with width 0.5 gives pixels 0 to 480, while the viewport below runs from
        // -480 with width 960, so the picture is cut off and not squeezed.
        const int x0 = std::clamp(static_cast<int>(std::lround(cam.viewport.x * tw)), 0, tw);
        const int y0 = std::clamp(static_cast<int>(std::lround(cam.viewport.y * th)), 0, th);
        const int x1 = std::clamp(static_cast<int>(std::lround((cam.viewport.x + cam.viewport.width) * tw)), 0, tw);
        const int y1 = std::clamp(static_cast<int>(std::lround((cam.viewport.y + cam.viewport.height) * th)), 0, th);
        if (x1 <= x0 || y1 <= y0) return;
        ++stats.cameras;
        display.beginFrame();
        // The projection follows the camera's whole viewport, even where it leaves the screen.
        const float vw = cam.viewport.width * tw, vh = cam.viewport.height * th;
        glViewport(static_cast<GLint>(std::lround(cam.viewport.x * tw)), static_cast<GLint>(std::lround(cam.viewport.y * th)),
                   static_cast<GLsizei>(std::lround(vw)), static_cast<GLsizei>(std::lround(vh)));
        // glClear ignores the viewport, so the scissor box is what keeps this camera's clear off
        // the others' pixels.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, x1 - x0, y1 - y0);
        // The depth clear has no effect while depth writes are off.
        glDepthMask(GL_TRUE);
        if (cam.clear == CameraClear::Color) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            // A clear runs no shader, so the colour is converted here.
            glClearColor(encodeSrgb(cam.clearColor.r), encodeSrgb(cam.clearColor.g), encodeSrgb(cam.clearColor.b), 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (cam.clear == CameraClear::Depth) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        // From here on alpha is masked out, so blended draws leave the target's alpha as the clear
        // set it.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

        const float aspect = vh > 0 ? vw / vh : 1;
        // Keeps near above zero and far beyond near, since either projection divides by their
        // difference. Near 0.1 with far 0.05 gives a far plane of 0.1001.
        const float nearClip = std::max(1e-4f, cam.nearClip), farClip = std::max(nearClip * 1.001f, cam.farClip);
        const Mat4 projection = cam.orthographic
            ? Mat4::ortho(-cam.orthographicSize * aspect, cam.orthographicSize * aspect, -cam.orthographicSize,
                          cam.orthographicSize, nearClip, farClip)
            : Mat4::perspective(std::clamp(cam.fieldOfView, 0.1f, 179.0f), aspect, nearClip, farClip);
        const Mat4 view = cam.worldToCamera();
        const Mat4 viewProjection = projection * view;
        const Frustum frustum(viewProjection);
        const Vec3 eye = cam.transform().position();
        const Vec3 forward = (cam.transform().rotation() * Vec3::forward()).normalized();

        // The camera's lights: directional ones first, then those reaching into view, nearest first.
        std::vector<std::pair<float, const FrameLight*>> seen;
        for (const FrameLight& l : lights) {
            // -1 sorts ahead of every real distance, so directional lights are the last to be
            // dropped when there are too many.
            if (l.kind == 0) seen.push_back({-1.0f, &l});
            else if (frustum.overlaps(Bounds{l.position, {l.range, l.range, l.range}}))
                seen.push_back({(l.position - eye).length(), &l});
        }
        // Stable, so lights with equal keys, such as the directional ones, keep the order in which
        // they were gathered.
        std::stable_sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // The list is sorted by now, so the cut removes the lights farthest from the camera.
        if (seen.size() > static_cast<std::size_t>(kMaxFrameLights)) seen.resize(kMaxFrameLights);
        float position[kMaxFrameLights * 4] = {}, direction[kMaxFrameLights * 4] = {}, color[kMaxFrameLights * 4] = {},
              shadow[kMaxFrameLights * 4] = {};
        // Four floats per light in each array. The fourth value carries a scalar: the kind with
        // the position, the half-angle cosine with the direction, the range with the colour.
        // Entries past the last light stay zero.
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const FrameLight& l = *seen[i].second;
            const float p[4] = {l.position.x, l.position.y, l.position.z, static_cast<float>(l.kind)};
            const float d[4] = {l.direction.x, l.direction.y, l.direction.z, l.cosHalf};
            const float c[4] = {l.color.r, l.color.g, l.color.b, l.range};
            std::memcpy(position + i * 4, p, sizeof p);
            std::memcpy(direction + i * 4, d, sizeof d);
            std::memcpy(color + i * 4, c, sizeof c);
            // Compares addresses, which works because both pointers lead into the lights list.
            // With no shadow light, shadowed is null and no light matches.
            shadow[i * 4] = &l == shadowed ? 1.0f : 0.0f;
        }

        // Visible objects, each with its nearest lights.
        struct Visible {
            std::size_t item;
            float depth;
            std::uint32_t lightMask;  // the camera's lights reaching the object, bit k for light k
            Instance instance;
        };
        std::vector<Visible> visible;
        visible.reserve(items.size());
        std::vector<std::pair<float, int>> reach;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            // Counted per camera: an object that two cameras miss adds two.
            if (!(it.layerBit & cam.cullingMask) || !frustum.overlaps(it.bounds)) {
                ++stats.objectsCulled;
                continue;
            }
            // Depth is measured along the view direction to the centre of the box, and is negative
            // for a centre behind the eye.
            Visible v{i, Vec3::dot(it.bounds.center - eye, forward), 0, instanceOf(it)};
            if (it.surface.lit) {
                reach.clear();
                for (std::size_t k = 0; k < seen.size(); ++k) {
                    const FrameLight& l = *seen[k].second;
                    if (l.kind == 0) {
                        reach.push_back({-1.0f, static_cast<int>(k)});
                    } else {
                        // Measured to the nearest point of the box, not its centre. A light 4 from
                        // the centre of a cube of half-size 1, straight out from a face, is 3 away
                        // and reaches it with a range of 3.5.
                        const float d = distanceToBox(l.position, it.bounds);
                        if (d < l.range) reach.push_back({d, static_cast<int>(k)});
                    }
                }
                const std::size_t n = std::min<std::size_t>(reach.size(), kLightsPerObject);
                // Only the first n need to be in order. Pairs compare by distance and then by
                // index, so equal distances resolve the same way each time.
                std::partial_sort(reach.begin(), reach.begin() + n, reach.end());
                for (std::size_t k = 0; k < n; ++k) {
                    v.instance.lights[k] = reach[k].second;
                    // The mask records which lights were chosen but not their order of nearness,
                    // so objects with the same set can share a call. The shift needs light indices
                    // below 32.
                    v.lightMask |= 1u << reach[k].second;
                }
            }
            visible.push_back(v);
        }
        stats.objectsDrawn += static_cast<int>(visible.size());
        // The declaration order of Queue is the drawing order: opaque, transparent, additive,
        // overlay.
        auto rank = [](Queue q) { return static_cast<int>(q); };
        std::sort(visible.begin(), visible.end(), [&](const Visible& a, const Visible& b) {
            const Item &x = items[a.item], &y = items[b.item];
            if (x.surface.queue != y.surface.queue) return rank(x.surface.queue) < rank(y.surface.queue);
            if (x.surface.queue != Queue::Opaque) return a.depth > b.depth;  // back to front
            // The remaining keys put opaque items with the same state side by side, so that the
            // loops below can join them into runs.
            if (x.surface.lit != y.surface.lit) return x.surface.lit;
            if (x.texture != y.texture) return x.texture < y.texture;
            if (x.mesh->id != y.mesh->id) return x.mesh->id < y.mesh->id;
            if (a.lightMask != b.lightMask) return a.lightMask < b.lightMask;
            return a.depth < b.depth;  // front to back within a batch: hidden pixels are not shaded
        });
        if (visible.empty()) return;
        // Stored in sorted order, so an index into visible is also the instance's index in the
        // buffer, for both passes below.
        instances.clear();
        for (const Visible& v : visible) instances.push_back(v.instance);
        upload();

        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // clockwise triangles face the viewer
        // Depth pre-pass of the opaque objects, so each visible pixel is shaded once.
        glUseProgram(depth.id());
        glUniformMatrix4fv(depthViewProjection, 1, GL_FALSE, viewProjection.m);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        // Opaque items are sorted to the front, so the first other one ends the pass. Depth needs
        // neither texture nor lights, so runs are joined by mesh alone and can be longer than
        // those of the colour pass.
        for (std::size_t first = 0; first < visible.size();) {
            const Item& head = items[visible[first].item];
            if (head.surface.queue != Queue::Opaque) break;
            std::size_t end = first + 1;
            while (end < visible.size() && items[visible[end].item].surface.queue == Queue::Opaque &&
                   items[visible[end].item].mesh == head.mesh)
                ++end;
            glBindVertexArray(head.mesh->vao);
            bindInstanceAttributes(instanceBuffer, first);
            glDrawElementsInstanced(GL_TRIANGLES, head.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(end - first));
            ++stats.drawCalls;
            first = end;
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        // Opaque surfaces now meet their own depth from the pre-pass. GL_LESS would reject them,
        // while this lets the equal depth through.
        glDepthFunc(GL_LEQUAL);

        glUseProgram(world.id());
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, viewProjection.m);
        glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, shadowMatrix.m);
        glUniform4fv(u.lightPosition, kMaxFrameLights, position);
        glUniform4fv(u.lightDirection, kMaxFrameLights, direction);
        glUniform4fv(u.lightColor, kMaxFrameLights, color);
        glUniform4fv(u.lightShadow, kMaxFrameLights, shadow);
        // Without a lighting component the defaults declared in SceneLighting apply, and there is
        // no fog.
        const Color ambient = lighting ? lighting->ambient : SceneLighting{}.ambient;
        glUniform3f(u.ambient, ambient.r, ambient.g, ambient.b);
        glUniform3f(u.cameraPosition, eye.x, eye.y, eye.z);
        if (lighting && lighting->fog) {
            glUniform4f(u.fog, lighting->fogStart, lighting->fogEnd, 1, 0);
            glUniform3f(u.fogColor, lighting->fogColor.r, lighting->fogColor.g, lighting->fogColor.b);
        } else {
            glUniform4f(u.fog, 0, 1, 0, 0);
        }
        glUniform1i(u.texture, 0);
        glUniform1i(u.shadowMap, 1);
        // The shadow map stays on unit 1 for all the draws. Unit 0 must be made active again,
        // because the loop binds each material's texture to whichever unit is active.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glActiveTexture(GL_TEXTURE0);

        // The colour pass reuses the instances already uploaded for the pre-pass. Transparent and
        // overlay items go one to a call, which keeps their back-to-front order.
        for (std::size_t first = 0; first < visible.size();) {
            const Item& head = items[visible[first].item];
            std::size_t end = first + 1;
            // Opaque runs share a call, and so do runs of additive items next to each other (sums
            // do not depend on their order): all the particles of a frame are one call.
            if (head.surface.queue == Queue::Opaque || head.surface.queue == Queue::Additive)
                while (end < visible.size()) {
                    const Item& next = items[visible[end].item];
                    // Everything set once per call must match across the run. Two items alike
                    // except for light masks 1 and 3 take two calls.
                    if (next.surface.queue != head.surface.queue || next.mesh != head.mesh || next.texture != head.texture ||
                        next.surface.lit != head.surface.lit || visible[end].lightMask != visible[first].lightMask)
                        break;
                    ++end;
                }
            switch (head.surface.queue) {
                case Queue::Opaque:  // depth already laid down by the pre-pass
                    glDisable(GL_BLEND);
                    glEnable(GL_DEPTH_TEST);
                    glDepthMask(GL_FALSE);
                    break;
                case Queue::Transparent:
                case Queue::Additive:
                    // Blended items test depth but do not write it: opaque objects hide them, yet
                    // they do not cut holes in one another.
                    glEnable(GL_BLEND);
                    glEnable(GL_DEPTH_TEST);
                    glDepthMask(GL_FALSE);
                    if (head.surface.queue == Queue::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                    break;
                case Queue::Overlay:
                    glEnable(GL_BLEND);
                    // Overlay items skip the depth test, so they show on top of whatever stands in
                    // front of them.
                    glDisable(GL_DEPTH_TEST);
                    glDepthMask(GL_FALSE);
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                    break;
            }
            glUniform1i(u.lit, head.surface.lit ? 1 : 0);
            if (head.surface.lit) {
                // The first item's list serves the whole run, since every item in it has the same
                // light mask.
                const std::int32_t* lights = visible[first].instance.lights;
                GLint count = 0;
                while (count < kLightsPerObject && lights[count] >= 0) ++count;
                glUniform1i(u.objectLightCount, count);
                glUniform1iv(u.objectLights, kLightsPerObject, lights);
            }
            glUniform1i(u.textured, head.texture ? 1 : 0);
            if (head.texture) glBindTexture(GL_TEXTURE_2D, head.texture);
            glBindVertexArray(head.mesh->vao);
            bindInstanceAttributes(instanceBuffer, first);
            glDrawElementsInstanced(GL_TRIANGLES, head.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(end - first));
            ++stats.drawCalls;
            first = end;
        }
        // Puts the changed state back for the next pass; drawShadow(), for one, sets no depth
        // function of its own.
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        glDisable(GL_SCISSOR_TEST);
    }

    // Runs a whole frame: settings, clear, gathering, shadow map, cameras, screen quads. A null
    // list means the world's ScreenDrawList service is used, if there is one.
    void draw(World& w, const ScreenDrawList* list) {
        stats = {};
        ++frame;
        display.setSamples(quality.antiAliasing);
        // Passed on only when it differs from what was last applied, not every frame.
        if (quality.verticalSync != appliedVsync) {
            display.setVerticalSync(quality.verticalSync);
            appliedVsync = quality.verticalSync;
        }
        display.beginFrame();
        // Both come before gather(), which fetches the textures by name.
        textures.setContentRoot(w.scenes().contentRoot());
        textures.setQuality(quality);
        makeShadowMap(quality.shadowMapSize);

        // The scissor box and colour mask also limit glClear, so both are opened first. Clearing
        // everything here leaves areas that no camera covers black.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glViewport(0, 0, display.width(), display.height());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        gather(w);
        stats.lights = static_cast<int>(lights.size());
        const SceneLighting* lighting = nullptr;
        for (SceneLighting* s : w.findComponents<SceneLighting>())
            if (s->enabled()) {
                lighting = s;
                break;
            }
        const std::vector<Camera*> cameras = allCameras(w);
        const Camera* main = mainCamera(w);
        // The main camera decides which nearby spot light gets the map; without one the first
        // camera does. The one map then serves all cameras.
        const FrameLight* shadowed = shadowLight(main ? main : (cameras.empty() ? nullptr : cameras.front()));
        Mat4 shadowMatrix = Mat4::identity();
        if (shadowed && !cameras.empty()) {
            shadowMatrix = shadowViewProjection(*shadowed);
            drawShadow(*shadowed, shadowMatrix);
        } else {
            // With no camera there is nothing to receive a shadow, so the pass is skipped.
            shadowed = nullptr;
        }
        for (const Camera* c : cameras) drawCamera(*c, shadowed, shadowMatrix, lighting);

        display.beginFrame();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        if (!list) list = w.tryService<ScreenDrawList>();
        if (list) {
            // The quads' draw calls are added to those of the world, so the total covers the whole
            // frame.
            stats.screenQuads = static_cast<int>(list->quads.size());
            stats.drawCalls += screen->draw(*list, display.width(), display.height(), textures, video, logFor(w));
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Done after the last draw, because the items hold pointers to the cache's meshes.
        if (frame % 300 == 0) meshes.trim(frame);
    }
};

WorldRenderer::WorldRenderer(Display& display) : impl_(std::make_unique<Impl>(display)) {}
WorldRenderer::~WorldRenderer() = default;
void WorldRenderer::draw(World& world) { impl_->draw(world, nullptr); }
void WorldRenderer::draw(World& world, const ScreenDrawList* screen) { impl_->draw(world, screen); }
// Only stores the values; the next draw() applies them.
void WorldRenderer::setQuality(const RenderQuality& quality) { impl_->quality = quality; }
const RenderQuality& WorldRenderer::quality() const { return impl_->quality; }
// The log is borrowed, not owned. Null goes back to the log of the world being drawn.
void WorldRenderer::setLog(Log* log) { impl_->log = log; }
// Borrowed as well, and handed to the screen pass on each draw.
void WorldRenderer::setVideoFrames(VideoFrameSource* source) { impl_->video = source; }
// Numbers of the latest draw(), which resets them when it starts.
const FrameStats& WorldRenderer::stats() const { return impl_->stats; }

}  // namespace shadeon
