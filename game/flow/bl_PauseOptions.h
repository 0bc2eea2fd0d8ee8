#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace shadeon {
class DeviceSettings;
class UiText;
}  // namespace shadeon

namespace shadeon::game {

// The options panel of the pause menu: builds one button per supported screen resolution,
// shows an optional frame-rate read-out, and offers handlers that the panel's sliders, toggles
// and dropdowns call with their new value. The changes go to the device settings at once and
// are not stored.
class bl_PauseOptions : public shadeon::Behaviour {
public:
    shadeon::Ref<shadeon::SceneObject> ResolutionPanel;
    shadeon::Ref<shadeon::SceneObject> ResolutionButtons;  // a template: a button with a text below it
    bool ShowFramesPerSecond = true;
    shadeon::Ref<shadeon::UiText> FPSFrames;
    float UpdateInterval = 0.5f;  // [Unit: s]

    // The look sensitivity chosen on the panel, one for the whole program.
    static float Sensitivity;

    void onCreate() override;
    void onFrame() override;

    void ChangeResolution(int r);
    void ChangeFPSFrames(bool b);
    void ChangeQuality(int q);
    void UpdateVolumen(float v);
    void UpdateSensitivity(float s);
    void AntiAliasing(int a);
    void TextureQuality(int tq);
    void UpdateAnisotropic(int a);
    void VSync(int vs);
    void ShadowsCascades(int s);
    void BlendWight(int bw);
    void SoftVegetation(bool b);

    static void describe(shadeon::ClassBuilder<bl_PauseOptions>& c);

private:
    // The device settings; null (with a log error) when the world has none.
    shadeon::DeviceSettings* settings();

    float accum = 0;
    int frames = 0;
    float timeleft = 0;
};

}  // namespace shadeon::game
