/*
 * Drives both fades through fadeTowards(), which moves the image's current colour part of the way
 * to a target.
 */
#include "horror/FadeInOut.h"
#include "core/SceneObject.h"
#include "core/Time.h"

namespace shadeon::game {

using shadeon::Color;

void FadeInOut::onCreate() { image_ = object().getComponent<shadeon::UiRawImage>(); }

void FadeInOut::onFrame() {
    if (sceneStarting) StartScene();
}

void FadeInOut::fadeTowards(Color target) {
    // Each step starts from the current colour, so steps shrink as the target nears: at speed 1.5
    // and a 0.02 s frame, alpha 1 drops to 0.97, then to about 0.941.
    if (shadeon::UiRawImage* image = image_) image->setColor(Color::lerp(image->color(), target, fadeSpeed * time().frameTime()));
}

void FadeInOut::FadeToClear() { fadeTowards(Color::clear()); }

void FadeInOut::FadeToBlack() { fadeTowards(Color::black()); }

void FadeInOut::StartScene() {
    FadeToClear();
    shadeon::UiRawImage* image = image_;
    // Such shrinking steps only approach zero, so this cutoff is what lets the fade finish.
    if (!image || image->color().a >= 0.05f) return;
    image->setColor(Color::clear());
    image->setEnabled(false);
    sceneStarting = false;
}

void FadeInOut::EndScene() {
    // Needed because StartScene leaves the image disabled. Call this once sceneStarting is false,
    // or onFrame keeps pulling the colour back to clear.
    if (shadeon::UiRawImage* image = image_) image->setEnabled(true);
    FadeToBlack();
}

}  // namespace shadeon::game
