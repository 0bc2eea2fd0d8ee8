#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace shadeon {

// A screen size the device supports. [Unit: px]
struct Resolution {
    int width = 0;
    int height = 0;
    bool operator==(const Resolution&) const = default;
};

enum class AnisotropicMode { Off, PerTexture, ForcedOn };
// Bones that may move one vertex of a skinned mesh.
enum class BoneWeights { One, Two, Four };

// The device's screen, quality and sound settings: one object that option panels change and that
// the renderer, the screen and the audio output read. Values are kept within their limits as
// they are set. Every change that alters a value bumps epoch() and tells the listeners (after
// the change), so readers can apply it at once or re-sync lazily. Nothing here is stored on
// disk: the settings last until the program ends.
class DeviceSettings {
public:
    // A quality level: a name and the values it applies.
    struct QualityLevel {
        std::string name;
        int antiAliasing;        // samples per pixel, 0 off
        int textureMipLimit;     // mip levels skipped from the top
        AnisotropicMode anisotropic;
        int shadowCascades;
        BoneWeights boneWeights;
        bool softVegetation;
    };

    DeviceSettings();

    // ---- screen
    // The sizes the device offers, smallest first (the platform fills it in).
    const std::vector<Resolution>& supportedResolutions() const { return supported_; }
    void setSupportedResolutions(std::vector<Resolution> list);
    Resolution resolution() const { return resolution_; }
    bool fullScreen() const { return fullScreen_; }
    // Sizes below 1 px are refused (false, no change).
    bool setResolution(int width, int height, bool fullScreen);

    // ---- quality
    const std::vector<QualityLevel>& qualityLevels() const { return levels_; }
    int qualityLevel() const { return quality_; }
    // Switches to level `index` and applies its values; an index outside the list is refused.
    // `applyCostlyChanges` false leaves the anti-aliasing as it is (changing it rebuilds the
    // drawing targets).
    bool setQualityLevel(int index, bool applyCostlyChanges = true);

    // [Limit: 0, 2, 4, 8] other counts round down to the nearest of these (1 is off).
    int antiAliasing() const { return antiAliasing_; }
    void setAntiAliasing(int samples);
    // [Limit: 0..4] 0 full resolution, 1 half, ...
    int textureMipLimit() const { return mipLimit_; }
    void setTextureMipLimit(int levels);
    AnisotropicMode anisotropic() const { return anisotropic_; }
    void setAnisotropic(AnisotropicMode mode);
    // Vertical blanks waited per frame, 0 off. [Limit: 0..4]
    int vSyncCount() const { return vSync_; }
    void setVSyncCount(int blanks);
    // [Limit: 0..4]
    int shadowCascades() const { return cascades_; }
    void setShadowCascades(int cascades);
    BoneWeights boneWeights() const { return bones_; }
    void setBoneWeights(BoneWeights weights);
    bool softVegetation() const { return softVegetation_; }
    void setSoftVegetation(bool on);

    // ---- sound
    // The master volume of all audio. [Limit: 0..1] not a number reads as 0.
    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float volume);

    // ---- change notes
    unsigned epoch() const { return epoch_; }
    using Listener = std::function<void(const DeviceSettings&)>;
    int addListener(Listener listener);
    void removeListener(int id);

private:
    template <class T>
    void assign(T& member, T value);
    void changed();

    std::vector<Resolution> supported_;
    Resolution resolution_{1920, 1080};
    bool fullScreen_ = true;
    std::vector<QualityLevel> levels_;
    int quality_ = 0;
    int antiAliasing_ = 0;
    int mipLimit_ = 0;
    AnisotropicMode anisotropic_ = AnisotropicMode::PerTexture;
    int vSync_ = 1;
    int cascades_ = 1;
    BoneWeights bones_ = BoneWeights::Two;
    bool softVegetation_ = false;
    float masterVolume_ = 1;
    unsigned epoch_ = 0;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
};

}  // namespace shadeon
