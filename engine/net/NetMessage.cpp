/*
 * Turns a Message into packet bytes and back. encode() has a Writer append the four header bytes
 * and then the fields of the message's kind; decode() checks size, mark and version, has a Reader
 * take the same fields in the same order, and then judges the message as a whole. The two switches
 * mirror each other, so a change to a kind's fields belongs in both.
 */
#include "net/NetMessage.h"

#include <cmath>
#include <cstring>

namespace shadeon::net {

namespace {

class Writer {
public:
    std::vector<std::uint8_t> bytes;
    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u32(std::uint32_t v) {
        // Shifting sends the lowest byte first whatever the machine's own byte order: 0x01020304
        // goes out as 04 03 02 01.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void f32(float f) {
        std::uint32_t v;
        // Copies the bit pattern, which a pointer cast could not do without breaking the aliasing
        // rules. NaN and infinity pass through here; decode() is what refuses them.
        std::memcpy(&v, &f, 4);
        u32(v);
    }
    void f64(double d) {
        std::uint64_t v;
        std::memcpy(&v, &d, 8);
        u64(v);
    }
    void str(const std::string& s) {
        // The length travels in one byte, so the name is cut before it is written: one of 100
        // bytes goes out as 64 and its first 64 bytes.
        const std::size_t n = std::min(s.size(), kMaxNameBytes);
        u8(static_cast<std::uint8_t>(n));
        bytes.insert(bytes.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
    void pose(const PlayerPose& p) {
        u32(p.id);
        // Reader::pose() relies on this order. A pose takes 32 bytes: 4 for the id and 7 floats of
        // 4.
        for (float f : {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w})
            f32(f);
    }
};

// Reads from a bounded buffer; any read past the end marks the reader failed.
class Reader {
public:
    // Borrows the buffer without copying it, so the buffer must outlive the reader.
    Reader(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == n_; }
    std::size_t left() const { return n_ - at_; }
    // take() has already moved at_ past the byte, hence the step back by one. A failed read gives
    // 0, as in the wider reads below.
    std::uint8_t u8() { return take(1) ? d_[at_ - 1] : 0; }
    std::uint32_t u32() {
        if (!take(4)) return 0;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(d_[at_ - 4 + i]) << (8 * i);
        return v;
    }
    std::uint64_t u64() {
        if (!take(8)) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= std::uint64_t(d_[at_ - 8 + i]) << (8 * i);
        return v;
    }
    float f32() {
        const std::uint32_t v = u32();
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    double f64() {
        const std::uint64_t v = u64();
        double d;
        std::memcpy(&d, &v, 8);
        return d;
    }
    std::string str() {
        const std::size_t n = u8();
        // When the length byte itself is missing, n is 0, but take(0) still fails because ok_ is
        // already false.
        if (!take(n)) return {};
        return std::string(reinterpret_cast<const char*>(d_ + at_ - n), n);
    }
    PlayerPose pose() {
        PlayerPose p;
        p.id = u32();
        // A braced list is evaluated left to right, which keeps x, y, z in wire order; plain
        // function arguments would not promise that.
        p.position = {f32(), f32(), f32()};
        p.rotation.x = f32();
        p.rotation.y = f32();
        p.rotation.z = f32();
        p.rotation.w = f32();
        return p;
    }

private:
    bool take(std::size_t n) {
        // Compares with what is left instead of adding n to at_, so a large n cannot overflow; at_
        // never passes n_, so the subtraction cannot wrap. ok_ never turns true again, which lets
        // decode() read many fields and check once.
        if (!ok_ || n > n_ - at_) {
            ok_ = false;
            return false;
        }
        at_ += n;
        return true;
    }
    const std::uint8_t* d_;
    std::size_t n_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

bool finite(const PlayerPose& p) {
    for (float f : {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w})
        if (!std::isfinite(f)) return false;
    // Also refuses a rotation with a squared length of 1e-6 or less, such as all zeros, since it
    // has no direction to normalize.
    const float len = p.rotation.x * p.rotation.x + p.rotation.y * p.rotation.y + p.rotation.z * p.rotation.z +
                      p.rotation.w * p.rotation.w;
    return len > 1e-6f;
}

}  // namespace

bool isSafeSceneName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    // Explicit ranges keep the locale out of it, and dots, slashes, colons and spaces all fail.
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// Scene names are written unchecked, so a caller checks them with isSafeSceneName() first, or the
// receiver's decode() refuses the packet.
std::vector<std::uint8_t> encode(const Message& m) {
    Writer w;
    w.u8('S');
    w.u8('N');
    w.u8(kProtocolVersion);
    w.u8(static_cast<std::uint8_t>(m.kind));
    switch (m.kind) {
        case MessageKind::Welcome: w.u32(m.id); w.str(m.scene); break;
        case MessageKind::Spawn:
        case MessageKind::Despawn: w.u32(m.id); break;
        case MessageKind::Pose: w.pose(m.poses.empty() ? PlayerPose{} : m.poses.front()); break;
        case MessageKind::Poses: {
            const std::size_t n = std::min(m.poses.size(), kMaxPosesPerPacket);
            w.f64(m.time);
            w.u8(static_cast<std::uint8_t>(n));
            for (std::size_t i = 0; i < n; ++i) w.pose(m.poses[i]);
            break;
        }
        case MessageKind::Scene: w.str(m.scene); break;
        case MessageKind::Ping:
        case MessageKind::Pong: w.u64(m.stamp); break;
    }
    // A member of a local is not moved by itself on return; without the move the buffer would be
    // copied.
    return std::move(w.bytes);
}

std::optional<Message> decode(const std::uint8_t* data, std::size_t size, std::string& why) {
    // Comes first because the checks below read data[0] to data[3].
    if (size < kHeaderBytes) {
        why = "packet of " + std::to_string(size) + " bytes is shorter than its header";
        return std::nullopt;
    }
    if (size > kMaxPacketBytes) {
        why = "packet of " + std::to_string(size) + " bytes is over the limit of " + std::to_string(kMaxPacketBytes);
        return std::nullopt;
    }
    if (data[0] != 'S' || data[1] != 'N') {
        why = "packet does not start with the protocol's mark";
        return std::nullopt;
    }
    if (data[2] != kProtocolVersion) {
        why = "protocol version " + std::to_string(data[2]) + ", expected " + std::to_string(kProtocolVersion);
        return std::nullopt;
    }
    Message m;
    const std::uint8_t kind = data[3];
    // The enum has a fixed underlying type, so any byte is a valid value for it, and an unknown
    // one reaches the default case.
    m.kind = static_cast<MessageKind>(kind);
    Reader r(data + kHeaderBytes, size - kHeaderBytes);
    switch (m.kind) {
        case MessageKind::Welcome: m.id = r.u32(); m.scene = r.str(); break;
        case MessageKind::Spawn:
        case MessageKind::Despawn: m.id = r.u32(); break;
        case MessageKind::Pose: m.poses.push_back(r.pose()); break;
        case MessageKind::Poses: {
            m.time = r.f64();
            const std::size_t n = r.u8();
            if (n > kMaxPosesPerPacket) {
                why = "a packet of " + std::to_string(n) + " poses is over the limit";
                return std::nullopt;
            }
            // Stops at the first short read: a count of 3 with 40 bytes left reads one pose, adds
            // a zeroed second and ends, and the ok() check below refuses the message.
            for (std::size_t i = 0; i < n && r.ok(); ++i) m.poses.push_back(r.pose());
            if (!std::isfinite(m.time)) {
                why = "pose time is not a number";
                return std::nullopt;
            }
            break;
        }
        case MessageKind::Scene: m.scene = r.str(); break;
        case MessageKind::Ping:
        case MessageKind::Pong: m.stamp = r.u64(); break;
        default: why = "unknown message kind " + std::to_string(kind); return std::nullopt;
    }
    if (!r.ok()) {
        why = "message cut short";
        return std::nullopt;
    }
    if (!r.atEnd()) {
        why = std::to_string(r.left()) + " bytes after the end of the message";
        return std::nullopt;
    }
    for (const PlayerPose& p : m.poses)
        if (!finite(p)) {
            why = "pose is not finite";
            return std::nullopt;
        }
    const bool mayBeEmpty = m.kind == MessageKind::Welcome && m.scene.empty();  // the host is in no named scene
    if ((m.kind == MessageKind::Welcome || m.kind == MessageKind::Scene) && !mayBeEmpty && !isSafeSceneName(m.scene)) {
        why = "scene name is not allowed";
        return std::nullopt;
    }
    return m;
}

}  // namespace shadeon::net
