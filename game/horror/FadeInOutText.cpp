/*
 * Fades a text's alpha in a routine that advances one step per frame; both public fades share it
 * and differ in starting alpha and direction.
 */
#include "horror/FadeInOutText.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "core/SceneObject.h"
#include "core/Time.h"

namespace shadeon::game {

void FadeInOutText::onStart() {
    if (useThisText) textToUse = object().getComponent<shadeon::UiText>();
    if (fadeOnStart) {
        if (fadeIn)
            FadeInText(timeMultiplier);
        else
            FadeOutText(timeMultiplier);
    }
}

void FadeInOutText::FadeInText(float timeSpeed) {
    // A speed of zero or less falls back to timeMultiplier.
    startRoutine(fade(textToUse, 0, 1, timeSpeed <= 0 ? timeMultiplier : timeSpeed));
}

void FadeInOutText::FadeOutText(float timeSpeed) {
    startRoutine(fade(textToUse, 1, -1, timeSpeed <= 0 ? timeMultiplier : timeSpeed));
}

// direction +1 fades in (from 0 while below 1), -1 fades out (from 1 while above 0).
shadeon::Routine FadeInOutText::fade(shadeon::Ref<shadeon::UiText> text, float from, float direction, float speed) {
    if (!text) co_return;
    shadeon::Color c = text->color();
    c.a = from;
    text->setColor(c);
    // The text is tested again after each wait, since it may have gone in the meantime.
    while (text) {
        // Reading the colour afresh keeps changes made to it between frames.
        c = text->color();
        if (direction > 0 ? c.a >= 1 : c.a <= 0) break;
        // speed is alpha per second: at speed 2, a 0.02 s frame moves alpha by 0.04, so a full
        // fade takes about half a second.
        c.a += direction * time().frameTime() * speed;
        text->setColor(c);
        co_await shadeon::nextFrame();
    }
}

}  // namespace shadeon::game
