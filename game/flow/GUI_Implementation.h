#pragma once
#include <vector>

#include "core/Behaviour.h"
#include "math/Vec2.h"
#include "math/Vec3.h"

namespace shadeon::game {

// Builds the mesh of its object's mesh filter from the designer's arrays when it is created.
// Arrays that do not make a mesh (an index out of range, a triangle list not a multiple of
// three, texture coordinates or normals not one per point) are refused with a log error and the
// mesh filter keeps its mesh.
class GUI_Implementation : public shadeon::Behaviour {
public:
    std::vector<shadeon::Vec3> points;
    std::vector<int> triangles;
    std::vector<shadeon::Vec2> uvs;
    std::vector<shadeon::Vec3> normals;

    void onCreate() override;

    static void describe(shadeon::ClassBuilder<GUI_Implementation>& c);
};

}  // namespace shadeon::game
