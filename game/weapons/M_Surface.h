#pragma once
#include "core/Behaviour.h"
#include "weapons/Surface.h"

namespace shadeon::game {

// Marks what its object is made of.
class M_Surface : public Behaviour {
public:
    Surface surfaceProp = Surface::Rock;

    static void describe(ClassBuilder<M_Surface>& c) {
        c.name("M_Surface").base<Behaviour>().field("surfaceProp", &M_Surface::surfaceProp);
    }
};

}  // namespace shadeon::game
