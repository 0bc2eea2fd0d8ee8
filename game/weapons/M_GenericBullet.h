#pragma once
#include "core/Behaviour.h"

namespace shadeon::game {

// A pooled bullet: fires once from where it stands, along its forward axis.
class M_GenericBullet : public Behaviour {
public:
    virtual void Shoot() {}

    static void describe(ClassBuilder<M_GenericBullet>& c) { c.name("M_GenericBullet").base<Behaviour>(); }
};

}  // namespace shadeon::game
