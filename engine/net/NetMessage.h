#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "math/Quat.h"
#include "math/Vec3.h"

namespace shadeon {

// The LAN wire format. Every packet starts with the two bytes "SN", the protocol version and the
// message kind; the rest depends on the kind and must have exactly its length. Numbers are
// little-endian. A packet that breaks any rule is refused whole: decode() says why.
namespace net {

inline constexpr std::uint8_t kProtocolVersion = 1;
inline constexpr std::size_t kHeaderBytes = 4;
inline constexpr std::size_t kMaxPacketBytes = 1200;
inline constexpr std::size_t kMaxNameBytes = 64;
inline constexpr std::size_t kMaxPosesPerPacket = 40;

enum class MessageKind : std::uint8_t {
    Welcome = 1,  // host to a new client: its player id and the host's scene
    Spawn = 2,    // host to clients: a player joined (or already was there)
    Despawn = 3,  // host to clients: a player left
    Pose = 4,     // client to host: where its own player is
    Poses = 5,    // host to clients: where the players are, at one host time
    Scene = 6,    // host to clients: the scene everyone goes to
    Ping = 7,     // either way: answered at once with a Pong carrying the same stamp
    Pong = 8,
};

struct PlayerPose {
    std::uint32_t id = 0;
    Vec3 position;
    Quat rotation;
};

struct Message {
    MessageKind kind = MessageKind::Ping;
    std::uint32_t id = 0;       // Welcome, Spawn, Despawn
    std::string scene;          // Welcome, Scene
    double time = 0;            // Poses: host time [Unit: s]
    std::uint64_t stamp = 0;    // Ping, Pong
    std::vector<PlayerPose> poses;  // Pose (one), Poses (up to kMaxPosesPerPacket)
};

std::vector<std::uint8_t> encode(const Message& m);

// The message, or nothing with `why` set ("packet of 3 bytes is shorter than its header",
// "protocol version 0, expected 1", "unknown message kind 42", ...).
std::optional<Message> decode(const std::uint8_t* data, std::size_t size, std::string& why);

// Scene names that travel: 1 to 64 letters, digits, '_' or '-' (no path can hide in them).
bool isSafeSceneName(std::string_view name);

}  // namespace net
}  // namespace shadeon
