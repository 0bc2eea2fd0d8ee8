/*
 * Registers the seven concrete component types; their shared base Collider is left out because it
 * is abstract and cannot be instantiated.
 */
#include "core/ClassRegistry.h"
#include "physics/Physics.h"

namespace shadeon {

void registerPhysicsClasses() {
    registerClass<BoxCollider>();
    registerClass<SphereCollider>();
    registerClass<CapsuleCollider>();
    registerClass<MeshCollider>();
    registerClass<RigidBody>();
    registerClass<CharacterController>();
    registerClass<WheelCollider>();
}

}  // namespace shadeon
