#pragma once
// Everything a behaviour script needs from the physics module.
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/CharacterController.h"
#include "physics/Collider.h"
#include "physics/CollisionFlags.h"
#include "physics/ControllerContactListener.h"
#include "physics/ControllerHit.h"
#include "physics/MeshCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RayHit.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"
#include "physics/VolumeListener.h"
#include "physics/WheelCollider.h"

namespace shadeon {

// Registers the physics component classes with the class registry, so scene files can name them
// (BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, RigidBody, CharacterController,
// WheelCollider).
void registerPhysicsClasses();

}  // namespace shadeon
