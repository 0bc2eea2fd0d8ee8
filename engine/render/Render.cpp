/*
 * Hands the render component classes to the class registry one by one; a new component class needs
 * its own call here to be registered with them.
 */
#include "render/Render.h"

#include "core/ClassRegistry.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/ParticleEffect.h"
#include "render/SceneLighting.h"

namespace shadeon {

void registerRenderClasses() {
    registerClass<Camera>();
    registerClass<Light>();
    registerClass<MeshFilter>();
    registerClass<MeshRenderer>();
    registerClass<ParticleEffect>();
    registerClass<SceneLighting>();
}

}  // namespace shadeon
