/*
 * Checks the packet encoder and decoder in memory, with no connection. Good messages must come
 * back unchanged, the shared bad packets must be refused for their own reason, and random or
 * damaged bytes must give either a message or a reason.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "BadPackets.h"
#include "net/NetMessage.h"

namespace {

using namespace shadeon;
using namespace shadeon::net;

std::optional<Message> decodeBytes(const std::vector<std::uint8_t>& b, std::string& why) {
    return decode(b.data(), b.size(), why);
}

TEST(NetMessageTest, EveryKindSurvivesTheWire) {
    Message poses;
    poses.kind = MessageKind::Poses;
    poses.time = 12.5;
    // The positions, like the time above, are exact in binary, so they can be compared without a
    // tolerance.
    poses.poses = {{2, {1, 2, 3}, Quat::identity()}, {3, {-1, 0, 4}, Quat{0, 0.7071f, 0, 0.7071f}}};
    Message welcome;
    welcome.kind = MessageKind::Welcome;
    welcome.id = 7;
    welcome.scene = "Main";
    Message ping;
    ping.kind = MessageKind::Ping;
    // Eight different bytes, so a lost or swapped one changes the value.
    ping.stamp = 0x0123456789abcdefull;
    // Each kind fills only some fields; comparing them all also requires the unused ones to come
    // back at their defaults.
    for (const Message& m : {poses, welcome, ping}) {
        std::string why;
        const auto back = decodeBytes(encode(m), why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(back->kind, m.kind);
        EXPECT_EQ(back->id, m.id);
        EXPECT_EQ(back->scene, m.scene);
        EXPECT_EQ(back->time, m.time);
        EXPECT_EQ(back->stamp, m.stamp);
        ASSERT_EQ(back->poses.size(), m.poses.size());
        for (std::size_t i = 0; i < m.poses.size(); ++i) {
            EXPECT_EQ(back->poses[i].id, m.poses[i].id);
            EXPECT_EQ(back->poses[i].position, m.poses[i].position);
        }
    }
}

TEST(NetMessageTest, MalformedPacketsAreRefusedWithTheirReason) {
    for (const auto& [bytes, reason] : badPackets()) {
        SCOPED_TRACE(reason);
        std::string why;
        EXPECT_FALSE(decodeBytes(bytes, why));
        // The listed reason is only part of the text, so a substring is enough; a refusal by some
        // other check fails here.
        EXPECT_NE(why.find(reason), std::string::npos) << why;
    }
    for (const std::string& name : {std::string(), std::string("../MENU"), std::string("a/b"), std::string("save 1"),
                                    std::string(65, 'a')})
        EXPECT_FALSE(isSafeSceneName(name)) << name;
    EXPECT_TRUE(isSafeSceneName("LowGame_0"));
}

}  // namespace

namespace {

// Random bytes, and random changes to good packets, never crash the reader: each is a message
// or a refusal with a reason.
TEST(NetMessageTest, RandomBytesAreReadOrRefusedNeverMore) {
    // A fixed seed makes a failing packet come up again on the next run.
    std::mt19937 rng(7);
    shadeon::net::Message poses;
    poses.kind = shadeon::net::MessageKind::Poses;
    poses.poses.resize(5);
    const auto good = shadeon::net::encode(poses);
    for (int i = 0; i < 20000; ++i) {
        std::vector<std::uint8_t> b;
        if (i % 2) {
            b.resize(std::uniform_int_distribution<std::size_t>(0, 1300)(rng));
            for (auto& x : b) x = static_cast<std::uint8_t>(rng());
            // A valid mark and version let the noise reach the checks behind them; packets under
            // three bytes stay as they are.
            if (b.size() >= 3) b[0] = 'S', b[1] = 'N', b[2] = shadeon::net::kProtocolVersion;
        } else {
            b = good;
            // The byte is changed before the cut: the cut may leave nothing, and size() - 1 would
            // then wrap around.
            b[std::uniform_int_distribution<std::size_t>(0, b.size() - 1)(rng)] = static_cast<std::uint8_t>(rng());
            b.resize(std::uniform_int_distribution<std::size_t>(0, b.size())(rng));
        }
        std::string why;
        const auto m = shadeon::net::decode(b.data(), b.size(), why);
        // Either outcome is fine, since a changed byte can still make a valid message; a refusal
        // without a reason is not.
        EXPECT_TRUE(m.has_value() || !why.empty());
    }
}

}  // namespace
