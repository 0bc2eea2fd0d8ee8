/*
 * Keeps an audio source and a percentage label in step with a slider and a mute toggle. onStart
 * connects the listeners and sets the starting state; after that both listeners end in
 * applyVolume, which works out the volume afresh from the mute flag and the slider, so their order
 * does not matter.
 */
#include "flow/AudioVolumeTest.h"

#include "audio/AudioSource.h"
#include "core/Behaviour.h"
#include "core/SceneObject.h"
#include "core/TextFormat.h"
#include "ui/UiSlider.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"

namespace shadeon::game {

using namespace shadeon;

void AudioVolumeTest::onStart() {
    source_ = object().getComponent<AudioSource>();
    if (adoSlider) adoSlider->addValueChangedListener([this](float) { ValueChangeCheck(); });
    if (adoMuteTgl) adoMuteTgl->addValueChangedListener([this](bool on) { SetMute(on); });
    // Set without notifying, so the listener added above does not run; the source and the label
    // are given the same 0.6 by hand.
    if (adoSlider) adoSlider->setValueWithoutNotify(0.6f);
    if (source_) source_->setVolume(0.6f);
    if (adoVolumeTxt) adoVolumeTxt->setText("60.0%");
    if (source_) {
        source_->setClip(adoClp);
        source_->play();
    }
}

void AudioVolumeTest::ValueChangeCheck() {
    if (!adoSlider) return;
    applyVolume();
    // The label follows the slider even while muted: 0.6 gives "60.0%", the same form as the
    // starting text.
    if (adoVolumeTxt) adoVolumeTxt->setText(formatText("{0:F1}%", {adoSlider->value() * 100}));
}

void AudioVolumeTest::SetMute(bool) {
    isOn = !isOn;
    applyVolume();
}

void AudioVolumeTest::applyVolume() {
    // isOn true means muted, and the slider is left untouched.
    if (source_ && adoSlider) source_->setVolume(isOn ? 0.0f : adoSlider->value());
}

void AudioVolumeTest::describe(ClassBuilder<AudioVolumeTest>& c) {
    c.name("AudioVolumeTest").base<Behaviour>();
    c.field("adoClp", &AudioVolumeTest::adoClp).field("adoSlider", &AudioVolumeTest::adoSlider);
    c.field("adoVolumeTxt", &AudioVolumeTest::adoVolumeTxt).field("adoMuteTgl", &AudioVolumeTest::adoMuteTgl);
    c.handler("ValueChangeCheck", &AudioVolumeTest::ValueChangeCheck).handler("SetMute", &AudioVolumeTest::SetMute);
}

}  // namespace shadeon::game
