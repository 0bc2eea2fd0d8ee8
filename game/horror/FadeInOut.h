#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "ui/UiRawImage.h"

namespace shadeon::game {

// Fades a full-screen raw image from its starting colour to clear when the scene starts: every
// frame while `sceneStarting`, the colour covers the fraction fadeSpeed x frame time of the way
// to clear, and once its alpha is below 0.05 the image is made clear, disabled and the fade ends.
// EndScene() moves one step towards opaque black with the image enabled; a caller fades out by
// calling it every frame.
class FadeInOut : public shadeon::Behaviour {
public:
    // Fraction of the remaining colour difference covered per second.
    float fadeSpeed = 1.5f;
    bool sceneStarting = true;

    void onCreate() override;
    void onFrame() override;

    void FadeToClear();
    void FadeToBlack();
    void StartScene();
    void EndScene();

    static void describe(shadeon::ClassBuilder<FadeInOut>& c) {
        c.name("FadeInOut").base<shadeon::Behaviour>();
        c.field("fadeSpeed", &FadeInOut::fadeSpeed).field("sceneStarting", &FadeInOut::sceneStarting);
        c.handler("FadeToClear", &FadeInOut::FadeToClear).handler("FadeToBlack", &FadeInOut::FadeToBlack);
        c.handler("StartScene", &FadeInOut::StartScene).handler("EndScene", &FadeInOut::EndScene);
    }

private:
    void fadeTowards(shadeon::Color target);

    shadeon::Ref<shadeon::UiRawImage> image_;
};

}  // namespace shadeon::game
