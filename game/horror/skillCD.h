#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace shadeon::game {

// The skill button's cooldown display. BtnEvent() (bound to the button) starts a cooldown of
// `timeCD` seconds unless one runs: it shows the radial overlay full and the seconds left with
// one decimal; every frame of the cooldown the overlay's fill and the text follow the time left,
// and when it is used up both objects go off.
class skillCD : public shadeon::Behaviour {
public:
    // [Unit: s]
    float timeCD = 0;
    // [Unit: s] of cooldown left.
    float timeCount = 0;
    shadeon::Ref<shadeon::UiImage> image;
    shadeon::Ref<shadeon::UiText> text;
    bool isCooling = false;

    void onFrame() override;
    void BtnEvent();

    static void describe(shadeon::ClassBuilder<skillCD>& c) {
        c.name("skillCD").base<shadeon::Behaviour>();
        c.field("timeCD", &skillCD::timeCD).field("timeCount", &skillCD::timeCount);
        c.field("image", &skillCD::image).field("text", &skillCD::text).field("isCooling", &skillCD::isCooling);
        c.handler("BtnEvent", &skillCD::BtnEvent);
    }

private:
    void showTimeLeft(float seconds);
};

}  // namespace shadeon::game
