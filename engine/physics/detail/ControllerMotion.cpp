#include "physics/detail/ControllerMotion.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace shadeon::detail {

namespace {

constexpr Vec3 kUp{0, 1, 0};
constexpr Vec3 kDown{0, -1, 0};
constexpr float kMinMove = 1e-5f;
constexpr int kMaxSlides = 4;
// A contact whose normal points down more than this counts as a ceiling.
constexpr float kCeiling = 0.1f;
// Sweep hits this close to tangent are not in the way.
constexpr float kGrazing = 1e-3f;

struct Attempt {
    Vec3 end;
    CollisionFlags flags = CollisionFlags::None;
    std::vector<MotionContact> contacts;
    bool sideBlocked = false;  // the sideways pass met a wall
    bool steepGround = false;  // the down pass ended on ground too steep to walk
    bool landed = false;       // the down pass met ground
    float landingHeight = 0;   // where it last touched ground
};

// One attempt at a move, with or without stepping up. The passes run in order: up (the caller's
// upward part, or the step height), sideways (collide-and-slide), down (the caller's downward part
// plus the step height, so a step lands on the ledge).
class Planner {
public:
    Planner(MotionQueries& world, const MotionShape& shape, Vec3 start)
        : world_(world), shape_(shape), start_(start) {
        const float limit = std::clamp(shape.slopeLimit, 0.0f, 90.0f);
        cosLimit_ = std::cos(limit * 3.14159265358979f / 180.0f);
        // The controller rests skinWidth above the ground it stands on.
        groundLevel_ = start.y - shape.halfHeight - shape.skinWidth;
    }

    // Estimated height of the ground the controller stands on at the start.
    float groundLevel() const { return groundLevel_; }

    Attempt run(Vec3 offset, bool stepping) {
        Attempt a;
        a.end = start_;
        // At most one contact from the up pass and one per slide sideways and down: room for all
        // of them at once rather than growing the list contact by contact.
        a.contacts.reserve(1 + 2 * kMaxSlides);
        travelled_ = 0;
        const Vec3 horizontal{offset.x, 0, offset.z};
        float stepApplied = 0;
        if (offset.y > 0) upPass(a, offset.y);
        else if (stepping) stepApplied = raise(a, shape_.stepOffset - shape_.skinWidth);
        if (horizontal.length() > kMinMove) sidePass(a, horizontal);
        const float down = std::max(-offset.y, 0.0f) + stepApplied;
        if (down > kMinMove) downPass(a, down);
        return a;
    }

private:
    bool walkable(Vec3 n) const { return Vec3::dot(n, kUp) >= cosLimit_ - 1e-4f; }

    // Moves along dir by at most len, stopping skinWidth short of the first obstacle (measured
    // along its normal). True when something was met within reach.
    bool advance(Vec3& pos, const Vec3& dir, float len, MotionQueries::Hit& hit, float& moved) {
        const float skin = shape_.skinWidth;
        moved = len;
        if (world_.sweep(pos, dir, len + skin, hit)) {
            const float approach = -Vec3::dot(dir, hit.normal);
            if (approach >= kGrazing) {
                moved = std::clamp(hit.distance - skin / approach, 0.0f, len);
                pos += dir * moved;
                travelled_ += moved;
                return true;
            }
        }
        pos += dir * len;
        travelled_ += len;
        return false;
    }

    void note(Attempt& a, const MotionQueries::Hit& hit, Vec3 dir) { note(a, hit, hit.normal, dir); }
    void note(Attempt& a, const MotionQueries::Hit& hit, Vec3 normal, Vec3 dir) {
        a.contacts.push_back({hit.target, hit.point, normal, dir, travelled_});
    }

    // The caller's own upward motion: stops at a ceiling.
    void upPass(Attempt& a, float length) {
        MotionQueries::Hit hit;
        float moved = 0;
        if (advance(a.end, kUp, length, hit, moved)) {
            a.flags |= CollisionFlags::Above;
            note(a, hit, kUp);
        }
    }

    // The step-up before a sideways move; a low ceiling shortens it. Nothing is reported.
    float raise(Attempt& a, float height) {
        if (height <= 0) return 0;
        MotionQueries::Hit hit;
        float moved = 0;
        advance(a.end, kUp, height, hit, moved);
        travelled_ -= moved;  // not part of the caller's move
        return moved;
    }

    void sidePass(Attempt& a, Vec3 motion) {
        const Vec3 wanted = motion;
        Vec3 firstPlane;
        bool hasPlane = false;
        for (int i = 0; i < kMaxSlides; ++i) {
            const float len = motion.length();
            if (len < kMinMove) break;
            const Vec3 dir = motion / len;
            MotionQueries::Hit hit;
            float moved = 0;
            if (!advance(a.end, dir, len, hit, moved)) break;
            note(a, hit, dir);
            Vec3 n = hit.normal;
            if (walkable(n) && isGround(hit, a.end)) {
                a.flags |= CollisionFlags::Below;  // climbing a walkable slope
            } else {
                a.flags |= n.y < -kCeiling ? CollisionFlags::Above : CollisionFlags::Sides;
                a.sideBlocked = true;
                // Walls, steep slopes and ceilings only turn the motion; they never lift or press it.
                const Vec3 flat{n.x, 0, n.z};
                if (flat.lengthSquared() > 1e-8f) n = flat.normalized();
            }
            Vec3 rest = dir * (len - moved);
            rest -= n * Vec3::dot(rest, n);
            if (hasPlane && Vec3::dot(rest, firstPlane) < 0) {
                // Sliding off this plane would push back into the first one: follow their crease.
                Vec3 crease = Vec3::cross(firstPlane, n);
                if (crease.lengthSquared() < 1e-8f) break;
                crease = crease.normalized();
                rest = crease * Vec3::dot(dir * (len - moved), crease);
            }
            if (!hasPlane) {
                firstPlane = n;
                hasPlane = true;
            }
            if (Vec3::dot(rest, wanted) <= 0) break;  // never turn back against the request
            motion = rest;
        }
    }

    // Moves down until it stands on ground. Ground too steep to stand on turns the rest of the
    // motion along it, but that slide is kept only when it ends on walkable ground (a capsule
    // pressed into the corner of a floor and a steep wall reaches the floor). Otherwise the
    // capsule stays where it first met the steep ground: the downward part of a move is mostly
    // a push that keeps a walking character on the ground, and sliding it down the slope would
    // add to whatever speed the caller gave the move.
    void downPass(Attempt& a, float length) {
        Vec3 dir = kDown;
        float remaining = length;
        bool hasSteepStop = false;
        Vec3 steepStop;
        std::size_t steepContacts = 0;
        float steepTravelled = 0, steepHeight = 0;
        for (int i = 0; i < kMaxSlides && remaining > kMinMove; ++i) {
            MotionQueries::Hit hit;
            float moved = 0;
            if (!advance(a.end, dir, remaining, hit, moved)) break;
            a.flags |= CollisionFlags::Below;
            // Landing on the rounded edge of a step or ledge: report the face the capsule stands
            // on, not the edge normal of the sweep, so that listeners judging the ground's slope
            // (a character motor sliding off steep ground) see a walkable tread as walkable.
            const Vec3 surface = surfaceNormal(hit, a.end);
            note(a, hit, walkable(surface) ? surface : hit.normal, dir);
            a.landed = true;
            a.landingHeight = hit.point.y;
            a.steepGround = !walkable(surface);
            if (!a.steepGround) return;
            if (!hasSteepStop) {
                hasSteepStop = true;
                steepStop = a.end;
                steepContacts = a.contacts.size();
                steepTravelled = travelled_;
                steepHeight = a.landingHeight;
            }
            // Too steep to stand on: slide down along it.
            Vec3 rest = dir * (remaining - moved);
            rest -= hit.normal * Vec3::dot(rest, hit.normal);
            if (Vec3::dot(rest, kDown) <= 0) break;
            remaining = rest.length();
            if (remaining <= kMinMove) break;
            dir = rest / remaining;
        }
        if (!hasSteepStop) return;
        a.end = steepStop;
        a.contacts.resize(steepContacts);
        travelled_ = steepTravelled;
        a.landingHeight = steepHeight;
        a.steepGround = true;
    }

    // A walkable contact met sideways is ground to climb when it is no higher than a step, or
    // when it lies on a walkable face (a slope). The rounded edge of anything higher is a wall,
    // however flat the contact normal there looks.
    bool isGround(const MotionQueries::Hit& hit, Vec3 centre) {
        if (hit.point.y - groundLevel_ <= shape_.stepOffset + 1e-3f) return true;
        Vec3 face;
        return probe(hit, centre, face) && Vec3::dot(face, hit.normal) > 0.999f;
    }

    // The normal of the surface just beyond a contact, seen from above.
    bool probe(const MotionQueries::Hit& hit, Vec3 centre, Vec3& normal) {
        Vec3 out{hit.point.x - centre.x, 0, hit.point.z - centre.z};
        out = out.lengthSquared() > 1e-8f ? out.normalized() : Vec3{};
        return world_.groundNormal(hit.point + out * 0.01f + kUp * 0.05f, 0.1f, normal);
    }

    // The normal of the ground at a contact. A capsule resting on the edge of a ledge gets an
    // edge normal from the sweep; the face just beyond the edge tells whether it is walkable.
    Vec3 surfaceNormal(const MotionQueries::Hit& hit, Vec3 centre) {
        if (walkable(hit.normal)) return hit.normal;
        Vec3 n;
        return probe(hit, centre, n) ? n : hit.normal;
    }

    MotionQueries& world_;
    const MotionShape& shape_;
    Vec3 start_;
    float cosLimit_ = 0;
    float groundLevel_ = 0;
    float travelled_ = 0;
};

}  // namespace

MotionResult planMove(MotionQueries& world, const MotionShape& shape, Vec3 start, Vec3 offset, bool grounded) {
    Planner planner(world, shape, start);
    const Vec3 horizontal{offset.x, 0, offset.z};
    const float sideLength = horizontal.length();
    const bool stepping =
        grounded && sideLength > kMinMove && offset.y <= 0 && shape.stepOffset > shape.skinWidth;
    Attempt a = planner.run(offset, stepping);
    if (stepping) {
        // A step may not end higher up on ground too steep to walk, nor on a ledge higher than
        // the step offset (its edge can be reached from the raised pose). A step that ran into a
        // wall may do worse than walking: compare with the move without stepping.
        const bool refused = (a.steepGround && a.end.y - start.y > 1e-3f) ||
                             (a.landed && a.landingHeight > planner.groundLevel() + shape.stepOffset + 1e-3f);
        if (refused || a.sideBlocked) {
            Attempt b = planner.run(offset, false);
            const Vec3 along = horizontal / sideLength;
            if (refused || Vec3::dot(b.end - start, along) >= Vec3::dot(a.end - start, along) - 1e-4f)
                a = std::move(b);
        }
    }
    return MotionResult{a.end, a.flags, std::move(a.contacts)};
}

}  // namespace shadeon::detail
