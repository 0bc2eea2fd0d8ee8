/*
 * Buffers up to 16 timed poses of one player, oldest first, and answers where it was at a given
 * host time. addSnapshot() keeps the times strictly rising, which poseAt() depends on.
 */
#include "net/NetPlayer.h"

namespace shadeon {

void NetPlayer::addSnapshot(const Snapshot& s) {
    if (!snapshots_.empty() && s.time <= snapshots_.back().time) return;
    snapshots_.push_back(s);
    while (snapshots_.size() > 16) snapshots_.pop_front();
}

bool NetPlayer::poseAt(double t, Vec3& position, Quat& rotation) const {
    if (snapshots_.empty()) return false;
    if (t <= snapshots_.front().time) {
        position = snapshots_.front().position;
        rotation = snapshots_.front().rotation;
        return true;
    }
    for (std::size_t i = 1; i < snapshots_.size(); ++i) {
        const Snapshot& a = snapshots_[i - 1];
        const Snapshot& b = snapshots_[i];
        if (t <= b.time) {
            // Here a.time < t <= b.time, so the divisor is above zero: between 2.0 and 2.1, t =
            // 2.05 gives k = 0.5.
            const float k = static_cast<float>((t - a.time) / (b.time - a.time));
            position = Vec3::lerpUnclamped(a.position, b.position, k);
            rotation = Quat::slerp(a.rotation, b.rotation, k);
            return true;
        }
    }
    position = snapshots_.back().position;
    rotation = snapshots_.back().rotation;
    return true;
}

}  // namespace shadeon
