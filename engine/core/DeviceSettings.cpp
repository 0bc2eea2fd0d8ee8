/*
 * Holds the device settings and tells listeners when one changes. Setters first bring their input
 * into range, then go through assign(), which calls changed() only for a different value;
 * changed() raises the epoch and runs the listeners. Switching the quality level uses the same
 * setters but reports a single change at the end.
 */
#include "core/DeviceSettings.h"

#include <algorithm>
#include <cmath>

namespace shadeon {

DeviceSettings::DeviceSettings()
    : supported_{{1280, 720}, {1600, 900}, {1920, 1080}},
      levels_{
          {"Low", 0, 1, AnisotropicMode::Off, 0, BoneWeights::One, false},
          {"Medium", 0, 0, AnisotropicMode::PerTexture, 1, BoneWeights::Two, false},
          {"High", 2, 0, AnisotropicMode::PerTexture, 2, BoneWeights::Two, true},
          {"Ultra", 4, 0, AnisotropicMode::ForcedOn, 4, BoneWeights::Four, true},
      } {
    // Start at "Medium", the level the other values above already describe (and the renderer's
    // own defaults).
    quality_ = 1;
}

template <class T>
void DeviceSettings::assign(T& member, T value) {
    if (member == value) return;
    member = value;
    changed();
}

void DeviceSettings::changed() {
    // Raised before the listeners run, so they already see the new epoch.
    ++epoch_;
    // A listener may remove itself or others while being told.
    const auto snapshot = listeners_;
    // The copy keeps the loop valid while listeners_ is edited. Each id is looked up again just
    // before its call, so a listener removed by an earlier one is skipped, and one added meanwhile
    // waits for the next change.
    for (const auto& [id, listener] : snapshot)
        if (std::any_of(listeners_.begin(), listeners_.end(), [&](const auto& e) { return e.first == id; }))
            listener(*this);
}

// Replaces the list without telling listeners. setResolution() does not consult it.
void DeviceSettings::setSupportedResolutions(std::vector<Resolution> list) {
    std::erase_if(list, [](const Resolution& r) { return r.width < 1 || r.height < 1; });
    supported_ = std::move(list);
}

bool DeviceSettings::setResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1) return false;
    const Resolution r{width, height};
    // An unchanged request still counts as accepted, but tells nobody.
    if (r == resolution_ && fullScreen == fullScreen_) return true;
    resolution_ = r;
    fullScreen_ = fullScreen;
    changed();
    return true;
}

bool DeviceSettings::setQualityLevel(int index, bool applyCostlyChanges) {
    if (index < 0 || index >= static_cast<int>(levels_.size())) return false;
    const QualityLevel& l = levels_[static_cast<std::size_t>(index)];
    const unsigned before = epoch_;
    // With the list empty, the setters below raise the epoch but reach no listener.
    const auto listeners = std::move(listeners_);  // one note for the whole switch
    listeners_.clear();
    quality_ = index;
    // Without this flag the current anti-aliasing stays, whatever the level asks for.
    if (applyCostlyChanges) setAntiAliasing(l.antiAliasing);
    setTextureMipLimit(l.textureMipLimit);
    setAnisotropic(l.anisotropic);
    setShadowCascades(l.shadowCascades);
    setBoneWeights(l.boneWeights);
    setSoftVegetation(l.softVegetation);
    listeners_ = listeners;
    // Undoes the setters' separate steps so the switch counts as one: from epoch 7, three changed
    // values lead to 10, back to 7, then 8. The listeners must be back in place before changed()
    // runs, which happens even if no value differed.
    epoch_ = before;
    changed();
    return true;
}

// Rounds down to a supported count: 3 gives 2, 7 gives 4, 16 gives 8, and anything below 2 gives
// 0.
void DeviceSettings::setAntiAliasing(int samples) {
    int v = 0;
    for (int allowed : {2, 4, 8})
        if (samples >= allowed) v = allowed;
    assign(antiAliasing_, v);
}

void DeviceSettings::setTextureMipLimit(int levels) { assign(mipLimit_, std::clamp(levels, 0, 4)); }
void DeviceSettings::setAnisotropic(AnisotropicMode mode) { assign(anisotropic_, mode); }
void DeviceSettings::setVSyncCount(int blanks) { assign(vSync_, std::clamp(blanks, 0, 4)); }
void DeviceSettings::setShadowCascades(int cascades) { assign(cascades_, std::clamp(cascades, 0, 4)); }
void DeviceSettings::setBoneWeights(BoneWeights weights) { assign(bones_, weights); }
void DeviceSettings::setSoftVegetation(bool on) { assign(softVegetation_, on); }

void DeviceSettings::setMasterVolume(float volume) {
    // NaN would pass through clamp, and as it never equals itself, assign() would report a change
    // on every call.
    assign(masterVolume_, std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f));
}

int DeviceSettings::addListener(Listener listener) {
    // The id stored here is the one returned below; the counter only goes up, so a removed
    // listener's id is not handed out again.
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void DeviceSettings::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& e) { return e.first == id; });
}

}  // namespace shadeon
