#pragma once
#include "core/Behaviour.h"
#include "core/Time.h"

namespace shadeon::game {

// Loads `scene` at the end of the frame (the splash screens' way on).
void loadSplashScene(shadeon::Behaviour& splash, const char* scene);

// A timed splash screen: counts its seconds down on the frame time and loads the next scene
// once fewer than none are left (a frame ending exactly at 0 does not load).
template <class Self>
class SplashTimer : public shadeon::Behaviour {
public:
    void onFrame() override {
        times = times - time().frameTime();
        if (times < 0) loadSplashScene(*this, Self::kNextScene);
    }
    float secondsLeft() const { return times; }

protected:
    explicit SplashTimer(float seconds) : times(seconds) {}

private:
    float times;
};

// The first splash screen: "start" after 3 seconds.
class LOGO : public SplashTimer<LOGO> {
public:
    static constexpr const char* kNextScene = "start";
    LOGO() : SplashTimer(3.0f) {}
    static void describe(shadeon::ClassBuilder<LOGO>& c) { c.name("LOGO").base<shadeon::Behaviour>(); }
};

// The second timed screen: "MENU" after 5 seconds.
class LOGOTWO : public SplashTimer<LOGOTWO> {
public:
    static constexpr const char* kNextScene = "MENU";
    LOGOTWO() : SplashTimer(5.0f) {}
    static void describe(shadeon::ClassBuilder<LOGOTWO>& c) { c.name("LOGOTWO").base<shadeon::Behaviour>(); }
};

}  // namespace shadeon::game
