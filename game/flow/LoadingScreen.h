#pragma once
#include <memory>
#include <string>
#include <thread>

#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "core/SceneLoad.h"
#include "flow/LoadNameHolder.h"
#include "ui/UiSlider.h"
#include "ui/UiText.h"

namespace shadeon::game {

// The count a progress value lets the screen climb to: the progress in percent, truncated.
inline int loadingTarget(float progress) { return static_cast<int>(progress * 100); }

// A loading screen: loads its holder's scene in the background with the switch held back,
// counts 1..100 on the slider and text one step per frame (never past the real progress), then
// lets the loaded scene replace the screen. A scene that cannot be loaded, whether its load fails
// before it is ready or when it is built, sends the player back to the menu loader's scene.
class LoadingScreenBase : public shadeon::Behaviour {
protected:
    // Starts loading `target` in the background, its switch held back.
    std::shared_ptr<shadeon::SceneLoad> startLoad(const std::string& target);
    // The target cannot be loaded (the reason is in the log): back to the menu loader's scene,
    // unless that is the target itself, which would fail the same way.
    void fallBack(const std::string& target);
};

template <class Holder>
class LoadingScreen : public LoadingScreenBase {
public:
    shadeon::Ref<shadeon::UiSlider> m_Slider;
    shadeon::Ref<shadeon::UiText> m_Text;

    void onStart() override { startRoutine(loadScene()); }

    void SetLoadingPercentage(int DisplayProgress) {
        m_Slider->setValue(DisplayProgress * 0.01f);
        m_Text->setText(std::to_string(DisplayProgress) + "%");
    }

    shadeon::Routine loadScene() {
        int displayProgress = 0;
        int toProgress = 0;
        const std::string target = Holder::GetInstance()->loadName;
        std::shared_ptr<shadeon::SceneLoad> op = startLoad(target);
        for (;;) {
            const float progress = op->progress();
            if (progress >= 0.9f) break;
            if (op->failed()) {  // it never reaches 0.9
                fallBack(target);
                co_return;
            }
            toProgress = loadingTarget(progress);
            while (displayProgress < toProgress) {
                ++displayProgress;
                SetLoadingPercentage(displayProgress);
                co_await shadeon::endOfFrame();
            }
            std::this_thread::yield();  // the load advances on its own thread
        }
        toProgress = 100;
        while (displayProgress < toProgress) {
            ++displayProgress;
            SetLoadingPercentage(displayProgress);
            co_await shadeon::endOfFrame();
        }
        op->setAllowActivation(true);
        // The loaded scene replaces this one at the end of the frame, ending the routine with it;
        // a scene that fails to build then leaves the screen up.
        for (;;) {
            co_await shadeon::endOfFrame();
            if (op->failed()) {
                fallBack(target);
                co_return;
            }
            if (op->isDone()) co_return;
        }
    }

protected:
    template <class T>
    static void describeLoader(shadeon::ClassBuilder<T>& c, const char* name) {
        c.name(name).template base<shadeon::Behaviour>();
        c.field("m_Slider", &LoadingScreen::m_Slider).field("m_Text", &LoadingScreen::m_Text);
    }
};

class Loading0 : public LoadingScreen<Globa0> {
public:
    static void describe(shadeon::ClassBuilder<Loading0>& c) { describeLoader(c, "Loading0"); }
};
class Loading : public LoadingScreen<Global> {
public:
    static void describe(shadeon::ClassBuilder<Loading>& c) { describeLoader(c, "Loading"); }
};
class Loading2 : public LoadingScreen<Global2> {
public:
    static void describe(shadeon::ClassBuilder<Loading2>& c) { describeLoader(c, "Loading2"); }
};
class Loading3 : public LoadingScreen<Global3> {
public:
    static void describe(shadeon::ClassBuilder<Loading3>& c) { describeLoader(c, "Loading3"); }
};
class Loading4 : public LoadingScreen<Global4> {
public:
    static void describe(shadeon::ClassBuilder<Loading4>& c) { describeLoader(c, "Loading4"); }
};
class Loading5 : public LoadingScreen<Global5> {
public:
    static void describe(shadeon::ClassBuilder<Loading5>& c) { describeLoader(c, "Loading5"); }
};
class Loadingmenu : public LoadingScreen<Globalmenu> {
public:
    static void describe(shadeon::ClassBuilder<Loadingmenu>& c) { describeLoader(c, "Loadingmenu"); }
};

}  // namespace shadeon::game
