#pragma once

namespace shadeon::net::detail {

// Keeps the ENet library initialised while at least one holder lives.
class EnetLibrary {
public:
    EnetLibrary();
    ~EnetLibrary();
    EnetLibrary(const EnetLibrary&) = delete;
    EnetLibrary& operator=(const EnetLibrary&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

}  // namespace shadeon::net::detail
