#pragma once
#include "audio/AudioClip.h"
#include "core/Behaviour.h"
#include "core/Ref.h"

namespace shadeon {
class AudioSource;
class UiSlider;
class UiText;
class UiToggle;
}  // namespace shadeon

namespace shadeon::game {

// A volume panel: plays adoClp on its own audio source at the slider's volume and shows the
// volume as a percentage. The mute toggle silences the source while it is on (the slider keeps
// its value, and switching it off again restores that volume).
class AudioVolumeTest : public shadeon::Behaviour {
public:
    shadeon::AudioClipPtr adoClp;
    shadeon::Ref<shadeon::UiSlider> adoSlider;
    shadeon::Ref<shadeon::UiText> adoVolumeTxt;
    shadeon::Ref<shadeon::UiToggle> adoMuteTgl;

    void onStart() override;
    void ValueChangeCheck();
    // Flips the mute switch; the argument is not used.
    void SetMute(bool);

    bool muted() const { return isOn; }

    static void describe(shadeon::ClassBuilder<AudioVolumeTest>& c);

private:
    void applyVolume();

    shadeon::AudioSource* source_ = nullptr;
    bool isOn = false;
};

}  // namespace shadeon::game
