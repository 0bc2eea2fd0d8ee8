#pragma once
#include <cstdint>
#include <deque>

#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "math/Quat.h"
#include "math/Vec3.h"

namespace shadeon {

// Marks a player object the network manager spawned for one peer. The local player's pose is
// sent to the host; the others follow the host's poses, interpolated on clients.
class NetPlayer : public Component {
public:
    std::uint32_t playerId() const { return id_; }
    bool isLocal() const { return local_; }

    static void describe(ClassBuilder<NetPlayer>& c) { c.name("NetPlayer"); }

private:
    friend class NetworkManager;
    struct Snapshot {
        double time;  // host time [Unit: s]
        Vec3 position;
        Quat rotation;
    };
    // Keeps the newest snapshots in time order; older or equal times are dropped.
    void addSnapshot(const Snapshot& s);
    // The pose at host time `t`: between the two snapshots around it, or the nearest one.
    bool poseAt(double t, Vec3& position, Quat& rotation) const;

    std::uint32_t id_ = 0;
    bool local_ = false;
    std::deque<Snapshot> snapshots_;
};

}  // namespace shadeon
