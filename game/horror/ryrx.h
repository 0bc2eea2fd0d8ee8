#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "render/Renderer.h"

namespace shadeon::game {

// A pulsing sprite: its alpha swings between 0 and 1 at 0.2 per second (the speed is set in the
// editor), starting at 0.5 and falling first; the renderer's material keeps its colour and takes
// the alpha.
class ryrx : public shadeon::Behaviour {
public:
    void onStart() override { renderer_ = object().getComponent<shadeon::Renderer>(); }
    void onFrame() override { UpdateTransparent(); }
    void UpdateTransparent();

    float alpha() const { return _curAlpha; }

    static void describe(shadeon::ClassBuilder<ryrx>& c) {
        c.name("ryrx").base<shadeon::Behaviour>().field("_varifySpeed", &ryrx::_varifySpeed);
        c.handler("UpdateTransparent", &ryrx::UpdateTransparent);
    }

private:
    float _minAlpha = 0;
    float _maxAlpha = 1;
    float _curAlpha = 0.5f;
    // Alpha change per second; its sign turns at each end of the range.
    float _varifySpeed = -0.2f;
    shadeon::Ref<shadeon::Renderer> renderer_;
};

}  // namespace shadeon::game
