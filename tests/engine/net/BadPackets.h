/*
 * Builds malformed packets, mostly by encoding a valid message and spoiling one thing in it, so
 * that a decoder passes its other checks and refuses for the paired reason. The LAN test sends the
 * same bytes to a running host.
 */
#pragma once
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "net/NetMessage.h"

namespace shadeon::net {

// Bad packets, each with a part of the reason it is refused for.
inline std::vector<std::pair<std::vector<std::uint8_t>, const char*>> badPackets() {
    Message pose;
    pose.kind = MessageKind::Pose;
    pose.poses = {{2, {0, 0, 0}, Quat::identity()}};
    const std::vector<std::uint8_t> good = encode(pose);
    auto with = [&](std::size_t at, std::uint8_t v) {
        auto b = good;
        b[at] = v;
        return b;
    };
    auto nanPose = good;
    const float nan = std::nanf("");
    // Offset 8 has to be the first byte of a float in the encoded pose; a layout change moves it.
    std::memcpy(&nanPose[8], &nan, 4);
    auto longer = good;
    longer.push_back(0);
    auto cut = good;
    cut.pop_back();
    Message scene;
    scene.kind = MessageKind::Scene;
    scene.scene = "Main";
    auto badScene = encode(scene);
    // Changed after encoding, so the length still fits: "Main" becomes "./in".
    badScene[5] = '.';
    badScene[6] = '/';
    Message many;
    many.kind = MessageKind::Poses;
    auto tooMany = encode(many);
    // Without poses the packet ends in their count. Claiming 200 must fail on the limit before the
    // missing bytes are noticed.
    tooMany.back() = 200;
    return {
        {{}, "shorter than its header"},
        {{'S', 'N', 1}, "shorter than its header"},
        {std::vector<std::uint8_t>(kMaxPacketBytes + 1, 'S'), "over the limit"},
        {with(0, 'X'), "mark"},
        {with(2, 0), "protocol version 0, expected 1"},
        {with(3, 42), "unknown message kind 42"},
        {cut, "cut short"},
        {longer, "bytes after the end"},
        {nanPose, "not finite"},
        {badScene, "scene name is not allowed"},
        {tooMany, "over the limit"},
    };
}

}  // namespace shadeon::net
