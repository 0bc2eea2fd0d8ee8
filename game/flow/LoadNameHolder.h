#pragma once
#include <memory>
#include <string>

#include "core/StaticState.h"

namespace shadeon::game {

// A load-name holder: a lazily created shared instance whose loadName names the scene its
// loader loads. The instance lives for the rest of the run (reset only between tests).
template <class Self>
class LoadNameHolder {
public:
    std::string loadName;

    static Self* GetInstance() {
        static const bool resettable = shadeon::registerStaticResetOnce(&instance(), [] { instance().reset(); });
        (void)resettable;
        if (!instance()) instance().reset(new Self());
        return instance().get();
    }

protected:
    explicit LoadNameHolder(std::string defaultName) : loadName(std::move(defaultName)) {}

private:
    static std::unique_ptr<Self>& instance() {
        static std::unique_ptr<Self> shared;
        return shared;
    }
};

class Globa0 : public LoadNameHolder<Globa0> {
public:
    Globa0() : LoadNameHolder("LowGame_0") {}
};
class Global : public LoadNameHolder<Global> {
public:
    Global() : LoadNameHolder("LowGame_1") {}
};
class Global2 : public LoadNameHolder<Global2> {
public:
    Global2() : LoadNameHolder("LowGame_2") {}
};
class Global3 : public LoadNameHolder<Global3> {
public:
    Global3() : LoadNameHolder("LowGame_3") {}
};
class Global4 : public LoadNameHolder<Global4> {
public:
    Global4() : LoadNameHolder("LowGame_4") {}
};
class Global5 : public LoadNameHolder<Global5> {
public:
    Global5() : LoadNameHolder("DLC001") {}
};
class Globalmenu : public LoadNameHolder<Globalmenu> {
public:
    Globalmenu() : LoadNameHolder("MENU") {}
};

}  // namespace shadeon::game
