#pragma once
#include <string>

#include "core/Behaviour.h"
#include "core/Ref.h"
#include "ui/UiText.h"

namespace shadeon::game {

// The typewriter: before its first frame it takes the text of its own UI text and empties it;
// then every `charsPerSecond` seconds (despite the name, the interval between two characters;
// at least 0.05) it shows one more character, at most one per frame. Characters are UTF-8 code
// points, so a Chinese note grows by one whole character per step. When the whole text is shown,
// OnFinish() stops the typing; StartEffect() types it again from the first character. An empty
// text has nothing to type: the typing stops at once.
class basic : public shadeon::Behaviour {
public:
    // [Unit: s] between two characters. Raised to at least 0.05 before the first frame.
    float charsPerSecond = 0.05f;

    void onStart() override;
    void onFrame() override;

    void StartEffect() { isActive = true; }
    void OnFinish();

    // The working state, for tests and tools.
    bool typing() const { return isActive; }
    int shown() const { return currentPos; }

    static void describe(shadeon::ClassBuilder<basic>& c) {
        c.name("basic").base<shadeon::Behaviour>();
        c.field("charsPerSecond", &basic::charsPerSecond);
        c.handler("StartEffect", &basic::StartEffect).handler("OnFinish", &basic::OnFinish);
    }

private:
    std::string words;
    bool isActive = false;
    float timer = 0;
    shadeon::Ref<shadeon::UiText> myText;
    int currentPos = 0;
    int length_ = 0;  // code points in `words`
};

}  // namespace shadeon::game
