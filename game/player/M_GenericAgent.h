#pragma once
#include "core/Behaviour.h"

namespace shadeon::game {

// The per-character relay on the root object of a controllable character. Its events and
// input routing arrive with the generic on-screen buttons; for now it is the anchor that the
// component cache and damage messages look up.
class M_GenericAgent : public shadeon::Behaviour {
public:
    static void describe(shadeon::ClassBuilder<M_GenericAgent>& c) { c.name("M_GenericAgent").base<shadeon::Behaviour>(); }
};

}  // namespace shadeon::game
