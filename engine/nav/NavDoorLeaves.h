#pragma once
#include <vector>

namespace shadeon {

class ClassInfo;

// Component classes whose objects are door leaves for the navigation: solids that swing or
// slide in and out of an opening. The game names its door classes here once, at start-up; a
// scene needs no extra data.
//
// A door leaf's colliders (those of its object and its subtree) are left out of the static
// geometry of a mesh build. The opening they fill while the mesh is built becomes a doorway of
// the mesh: its polygons are kept apart and are passable only while the leaf has moved clear of
// it (see NavSystem). Classes derived from a registered one count too.
//
// Registration is for start-up, before scenes load; it is safe from any thread and idempotent.
void registerDoorLeafClass(const ClassInfo& cls);
// The registered classes, in registration order.
std::vector<const ClassInfo*> doorLeafClasses();

}  // namespace shadeon
