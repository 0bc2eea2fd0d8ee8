/*
 * Asks the operating system for the machine's own name and turns names into textual IPv4 and IPv6
 * addresses. firstIpv4Address drives the sequence: it reads the name, hands it to resolve and
 * takes the first IPv4 entry, turning a failure at either step into an empty string. It goes
 * through the virtual methods, so a substitute look-up follows the same path.
 */
#include "io/HostAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>

namespace shadeon {

std::optional<std::string> HostAddressLookup::hostName() const {
    char name[256] = {};
    // Offering one byte less than the zeroed buffer holds keeps a terminator in place even if a
    // long name is cut off without one.
    if (::gethostname(name, sizeof name - 1) != 0) return std::nullopt;
    return std::string(name);
}

std::optional<std::vector<HostAddress>> HostAddressLookup::resolve(const std::string& name) const {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;  // one entry per address, not one per socket type
    addrinfo* list = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0) return std::nullopt;
    std::vector<HostAddress> out;
    for (const addrinfo* a = list; a; a = a->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        if (a->ai_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
            // An address that cannot be converted to text is skipped, not treated as a failed
            // look-up.
            if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) out.push_back({HostAddress::Family::IPv4, text});
        } else if (a->ai_family == AF_INET6) {
            const auto* in = reinterpret_cast<const sockaddr_in6*>(a->ai_addr);
            if (::inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text))
                out.push_back({HostAddress::Family::IPv6, text});
        }
    }
    ::freeaddrinfo(list);
    return out;
}

const HostAddressLookup& HostAddressLookup::system() {
    static const HostAddressLookup lookup;
    return lookup;
}

std::string firstIpv4Address(const HostAddressLookup& lookup) {
    const auto name = lookup.hostName();
    if (!name || name->empty()) return "";
    const auto addresses = lookup.resolve(*name);
    if (!addresses) return "";
    for (const HostAddress& a : *addresses)
        if (a.family == HostAddress::Family::IPv4) return a.text;
    return "";
}

}  // namespace shadeon
