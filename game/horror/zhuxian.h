#pragma once
#include "audio/AudioSource.h"
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "horror/Switches.h"

namespace shadeon::game {

// An intro sequence: before the first frame the intro sound starts and the intro view is shown
// with the play views hidden; once the sound has ended, every frame stops it, hides the intro view
// and shows the play views and `start`. Without a sound the play views come at the first frame.
class zhuxian : public shadeon::Behaviour {
public:
    shadeon::Ref<shadeon::AudioSource> play;
    shadeon::Ref<shadeon::SceneObject> startgamemain, gamePlayerui, lightmain, guang, helpfirst, flashing, start;

    void onStart() override {
        using namespace horrorfx;
        if (shadeon::AudioSource* s = play) s->play();
        switchOn({startgamemain});
        switchOff({gamePlayerui, lightmain, guang, helpfirst, flashing});
    }
    void onFrame() override {
        using namespace horrorfx;
        shadeon::AudioSource* s = play;
        if (s && s->isPlaying()) return;
        if (s) s->stop();
        switchOff({startgamemain});
        switchOn({gamePlayerui, lightmain, guang, helpfirst, flashing, start});
    }

    static void describe(shadeon::ClassBuilder<zhuxian>& c) {
        c.name("zhuxian").base<shadeon::Behaviour>();
        c.field("play", &zhuxian::play).field("startgamemain", &zhuxian::startgamemain);
        c.field("gamePlayerui", &zhuxian::gamePlayerui).field("lightmain", &zhuxian::lightmain);
        c.field("guang", &zhuxian::guang).field("helpfirst", &zhuxian::helpfirst);
        c.field("flashing", &zhuxian::flashing).field("start", &zhuxian::start);
    }
};

}  // namespace shadeon::game
