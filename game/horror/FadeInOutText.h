#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "ui/UiText.h"

namespace shadeon::game {

// Fades a UI text in or out by its alpha, one step per frame: a fade in sets the alpha to 0 and
// raises it by frame time x speed each frame until it reaches 1, a fade out the other way from 1
// to 0. The alpha is not clamped (the last step may overshoot). Several fades may run at once on
// one text; each runs to its own end. A speed of 0 or less means `timeMultiplier`.
class FadeInOutText : public shadeon::Behaviour {
public:
    void onStart() override;

    void FadeInText(float timeSpeed);
    void FadeOutText(float timeSpeed);

    static void describe(shadeon::ClassBuilder<FadeInOutText>& c) {
        c.name("FadeInOutText").base<shadeon::Behaviour>();
        c.field("textToUse", &FadeInOutText::textToUse).field("useThisText", &FadeInOutText::useThisText);
        c.field("fadeIn", &FadeInOutText::fadeIn).field("fadeOnStart", &FadeInOutText::fadeOnStart);
        c.field("timeMultiplier", &FadeInOutText::timeMultiplier);
        c.handler("FadeInText", &FadeInOutText::FadeInText).handler("FadeOutText", &FadeInOutText::FadeOutText);
    }

    // Designer-set (private in the class's use, set in the editor).
    shadeon::Ref<shadeon::UiText> textToUse;
    bool useThisText = false;
    bool fadeIn = true;
    bool fadeOnStart = false;
    // Alpha change per second, and the speed of fades asked for with 0 or less.
    float timeMultiplier = 1;

private:
    shadeon::Routine fade(shadeon::Ref<shadeon::UiText> text, float from, float direction, float speed);
};

}  // namespace shadeon::game
