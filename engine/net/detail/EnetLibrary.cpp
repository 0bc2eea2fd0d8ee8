/*
 * Counts the living holders under one mutex, so the first starts ENet and the last shuts it down.
 */
#include "net/detail/EnetLibrary.h"

#include <enet/enet.h>

#include <mutex>

namespace shadeon::net::detail {

namespace {
std::mutex mutex;
int users = 0;
bool initialised = false;
}  // namespace

EnetLibrary::EnetLibrary() {
    std::lock_guard lock(mutex);
    // After a failed start, later holders also get ok() false until the count returns to 0.
    if (users++ == 0) initialised = enet_initialize() == 0;
    ok_ = initialised;
}

EnetLibrary::~EnetLibrary() {
    std::lock_guard lock(mutex);
    if (--users == 0 && initialised) {
        enet_deinitialize();
        initialised = false;
    }
}

}  // namespace shadeon::net::detail
