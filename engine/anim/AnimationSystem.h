#pragma once
#include <vector>

#include "core/Subsystem.h"

namespace shadeon {

class Animation;
class World;

// Samples every enabled Animation once per frame, after the frame handlers (so clips that
// scripts started or blended this frame already show), with the frame's scaled time. Offered as
// a world service; animations join it while enabled.
class AnimationSystem final : public Subsystem {
public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void add(Animation& animation);
    void remove(Animation& animation);
    std::size_t size() const { return animations_.size(); }

    void afterFrameStep(World& world) override;

private:
    World& world_;
    std::vector<Animation*> animations_;
};

}  // namespace shadeon
