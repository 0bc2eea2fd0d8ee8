#pragma once
#include "core/Behaviour.h"
#include "core/SceneObject.h"
#include "render/Camera.h"

namespace shadeon::game {

// Whenever it is enabled, makes the camera on its own object render a depth-and-normals texture.
class RenderDepth : public shadeon::Behaviour {
public:
    void onEnable() override {
        if (shadeon::Camera* camera = object().getComponent<shadeon::Camera>())
            camera->depthTextureMode = shadeon::DepthTextureMode::DepthNormals;
    }
    static void describe(shadeon::ClassBuilder<RenderDepth>& c) { c.name("RenderDepth").base<shadeon::Behaviour>(); }
};

}  // namespace shadeon::game
