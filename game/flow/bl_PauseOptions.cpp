/*
 * Turns calls from the panel's widgets into device settings, after onCreate has built the
 * resolution buttons. Handlers that touch the device fetch DeviceSettings afresh through
 * settings() and do nothing more when it is missing; UpdateSensitivity and ChangeFPSFrames work
 * without it. Separately, onFrame sums per-frame rates in accum and frames until timeleft runs
 * out, then writes their average to FPSFrames and starts the next interval.
 */
#include "flow/bl_PauseOptions.h"

#include "core/Behaviour.h"
#include "core/DeviceSettings.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/TextFormat.h"
#include "core/Time.h"
#include "core/World.h"
#include "ui/UiButton.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"

namespace shadeon::game {

using namespace shadeon;

float bl_PauseOptions::Sensitivity = 5;

namespace {
// The constant exists for its initialiser, which registers a reset that puts the static back to 5,
// the same value as its definition; change both together.
const bool registered = registerStaticResetOnce(&bl_PauseOptions::Sensitivity, [] { bl_PauseOptions::Sensitivity = 5; });
}

DeviceSettings* bl_PauseOptions::settings() {
    DeviceSettings* s = world().tryService<DeviceSettings>();
    if (!s) log().error("bl_PauseOptions " + object().path() + ": no device settings");
    return s;
}

void bl_PauseOptions::onCreate() {
    if (ResolutionPanel && ResolutionButtons) {
        if (DeviceSettings* s = settings()) {
            const auto list = s->supportedResolutions();
            for (std::size_t i = 0; i < list.size(); ++i) {
                SceneObject& button = world().instantiate(*ResolutionButtons);
                if (UiText* text = button.getComponentInChildren<UiText>(true))
                    text->setText(std::to_string(list[i].width) + " x " + std::to_string(list[i].height));
                button.transform().setParent(&ResolutionPanel->transform(), false);
                // The container has no layout of its own: buttons with a rectangle share its
                // width in list order.
                if (UiRect* rect = button.getComponent<UiRect>()) {
                    // Slice i of n: with four resolutions, button 1 spans 0.25 to 0.5 of the
                    // width. An empty list never gets here, so n is at least 1.
                    const float n = static_cast<float>(list.size());
                    rect->anchorMin = {static_cast<float>(i) / n, 0};
                    rect->anchorMax = {static_cast<float>(i + 1) / n, 1};
                    rect->pivot = {0.5f, 0.5f};
                    rect->position = {};
                    rect->size = {-12, 0};
                }
                if (UiButton* b = button.getComponentInChildren<UiButton>(true)) {
                    // Captured by value, so each button keeps its own index after the loop ends.
                    // ChangeResolution applies that index to a newly fetched list, so both calls
                    // rely on the same order.
                    const int index = static_cast<int>(i);
                    b->addClickListener([this, index] { ChangeResolution(index); });
                }
            }
        }
    }
    if (FPSFrames) FPSFrames->object().setActive(ShowFramesPerSecond);
    timeleft = UpdateInterval;
}

void bl_PauseOptions::onFrame() {
    if (!ShowFramesPerSecond || !FPSFrames) return;
    const float dt = time().frameTime();
    // A stopped clock gives no rate: the interval waits and the read-out keeps its last value.
    if (!(dt > 0)) return;
    timeleft -= dt;
    // Dividing the scale by the frame time cancels a slowdown contained in dt: scale 0.5 with dt
    // 0.01 adds 50, the rate of a real 0.02 s frame.
    accum += time().scale() / dt;
    ++frames;
    if (timeleft <= 0) {
        // The mean of the per-frame rates, not frames over elapsed time: rates of 60 and 20 give
        // 40. frames was just raised, so it is at least 1.
        const float fps = accum / static_cast<float>(frames);
        FPSFrames->setText(formatText("{0:F2} FPS", {fps}));
        FPSFrames->setColor(fps < 10 ? Color::red() : fps < 30 ? Color::yellow() : Color::green());
        timeleft = UpdateInterval;
        accum = 0;
        frames = 0;
    }
}

void bl_PauseOptions::ChangeResolution(int r) {
    DeviceSettings* s = settings();
    if (!s) return;
    const auto& list = s->supportedResolutions();
    // Checked while r is still signed, because the cast below would turn -1 into a huge index.
    if (r < 0 || r >= static_cast<int>(list.size())) {
        log().error("bl_PauseOptions: no resolution " + std::to_string(r));
        return;
    }
    s->setResolution(list[static_cast<std::size_t>(r)].width, list[static_cast<std::size_t>(r)].height, true);
}

void bl_PauseOptions::ChangeFPSFrames(bool b) {
    // The flag also stops the counting in onFrame; a partly counted interval stays in accum and
    // frames and resumes when the read-out is turned on again.
    ShowFramesPerSecond = b;
    if (FPSFrames) FPSFrames->object().setActive(b);
}

void bl_PauseOptions::ChangeQuality(int q) {
    // A null pointer ends the condition early, so missing settings are logged by settings() alone
    // and not reported again as a bad level.
    if (DeviceSettings* s = settings(); s && !s->setQualityLevel(q, true))
        log().error("bl_PauseOptions: no quality level " + std::to_string(q));
}

void bl_PauseOptions::UpdateVolumen(float v) {
    if (DeviceSettings* s = settings()) s->setMasterVolume(v);
}

void bl_PauseOptions::UpdateSensitivity(float s) { Sensitivity = s; }

void bl_PauseOptions::AntiAliasing(int a) {
    if (DeviceSettings* s = settings()) s->setAntiAliasing(a);
}

void bl_PauseOptions::TextureQuality(int tq) {
    if (DeviceSettings* s = settings()) s->setTextureMipLimit(tq);
}

void bl_PauseOptions::UpdateAnisotropic(int a) {
    static constexpr AnisotropicMode modes[] = {AnisotropicMode::Off, AnisotropicMode::PerTexture,
                                                AnisotropicMode::ForcedOn};
    // a is an index into modes, so the range check must come before the lookup; -1 or 3 is dropped
    // without a log entry.
    if (a < 0 || a > 2) return;
    if (DeviceSettings* s = settings()) s->setAnisotropic(modes[a]);
}

void bl_PauseOptions::VSync(int vs) {
    if (DeviceSettings* s = settings()) s->setVSyncCount(vs);
}

void bl_PauseOptions::ShadowsCascades(int c) {
    if (DeviceSettings* s = settings()) s->setShadowCascades(c);
}

void bl_PauseOptions::BlendWight(int bw) {
    // Indexed by choice, not by bone count: 2 selects Four.
    static constexpr BoneWeights weights[] = {BoneWeights::One, BoneWeights::Two, BoneWeights::Four};
    if (bw < 0 || bw > 2) return;
    if (DeviceSettings* s = settings()) s->setBoneWeights(weights[bw]);
}

void bl_PauseOptions::SoftVegetation(bool b) {
    if (DeviceSettings* s = settings()) s->setSoftVegetation(b);
}

void bl_PauseOptions::describe(ClassBuilder<bl_PauseOptions>& c) {
    c.name("bl_PauseOptions").base<Behaviour>();
    c.field("ResolutionPanel", &bl_PauseOptions::ResolutionPanel)
        .field("ResolutionButtons", &bl_PauseOptions::ResolutionButtons);
    c.field("ShowFramesPerSecond", &bl_PauseOptions::ShowFramesPerSecond).field("FPSFrames", &bl_PauseOptions::FPSFrames);
    c.field("UpdateInterval", &bl_PauseOptions::UpdateInterval);
    c.handler("ChangeResolution", &bl_PauseOptions::ChangeResolution)
        .handler("ChangeFPSFrames", &bl_PauseOptions::ChangeFPSFrames)
        .handler("ChangeQuality", &bl_PauseOptions::ChangeQuality)
        .handler("UpdateVolumen", &bl_PauseOptions::UpdateVolumen)
        .handler("UpdateSensitivity", &bl_PauseOptions::UpdateSensitivity)
        .handler("AntiAliasing", &bl_PauseOptions::AntiAliasing)
        .handler("TextureQuality", &bl_PauseOptions::TextureQuality)
        .handler("UpdateAnisotropic", &bl_PauseOptions::UpdateAnisotropic)
        .handler("VSync", &bl_PauseOptions::VSync)
        .handler("ShadowsCascades", &bl_PauseOptions::ShadowsCascades)
        .handler("BlendWight", &bl_PauseOptions::BlendWight)
        .handler("SoftVegetation", &bl_PauseOptions::SoftVegetation);
}

}  // namespace shadeon::game
