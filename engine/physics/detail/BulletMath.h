#pragma once
// Conversions between the engine's math types and Bullet's. Both use the same component order and
// the same quaternion algebra; the engine's left-handed axes are just a reading of the numbers.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "math/Quat.h"
#include "math/Vec3.h"

namespace shadeon::detail {

inline btVector3 toBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 fromBt(const btVector3& v) { return Vec3{v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat fromBt(const btQuaternion& q) { return Quat{q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBt(Vec3 position, Quat rotation) { return btTransform(toBt(rotation), toBt(position)); }

// Exact comparisons: a pose counts as moved by any change at all.
inline bool same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Equal up to float noise, for poses derived along different paths.
inline bool nearlySame(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           btFabs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-7f;
}
inline bool isIdentity(const btTransform& t) { return nearlySame(t, btTransform::getIdentity()); }

}  // namespace shadeon::detail
