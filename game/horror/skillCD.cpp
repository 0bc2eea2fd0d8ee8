/*
 * Runs a countdown that a press arms and the frame step lowers; isCooling gates both, so a press
 * during a cooldown does nothing and idle frames return early.
 */
#include "horror/skillCD.h"

#include "core/SceneObject.h"
#include "core/TextFormat.h"
#include "core/Time.h"

namespace shadeon::game {

void skillCD::showTimeLeft(float seconds) {
    if (shadeon::UiText* t = text) t->setText(shadeon::formatText("{0:F1}", {seconds}));
}

void skillCD::BtnEvent() {
    if (isCooling) return;
    if (shadeon::UiImage* i = image) {
        i->setFillAmount(1);
        i->object().setActive(true);
    }
    if (shadeon::UiText* t = text) t->object().setActive(true);
    showTimeLeft(timeCD);
    isCooling = true;
    timeCount = timeCD;
}

void skillCD::onFrame() {
    if (!isCooling) return;
    timeCount -= time().frameTime();
    // With timeCD 8 and 6 seconds left, the fill is 0.75.
    if (shadeon::UiImage* i = image) i->setFillAmount(timeCount / timeCD);
    showTimeLeft(timeCount);
    // The last step can pass below zero; the fill and text just written are hidden in the same
    // frame.
    if (timeCount <= 0) {
        isCooling = false;
        if (shadeon::UiImage* i = image) i->object().setActive(false);
        if (shadeon::UiText* t = text) t->object().setActive(false);
    }
}

}  // namespace shadeon::game
