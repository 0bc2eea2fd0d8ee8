/*
 * Assembles a mesh from four designer arrays once, at creation, checks it, and gives it to the
 * mesh filter on the same object.
 */
#include "flow/GUI_Implementation.h"

#include "core/Behaviour.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "render/MeshFilter.h"

namespace shadeon::game {

using namespace shadeon;

void GUI_Implementation::onCreate() {
    MeshFilter* filter = object().getComponent<MeshFilter>();
    if (!filter) {
        log().error("GUI_Implementation " + object().path() + ": no mesh filter on the object");
        return;
    }
    Mesh mesh;
    mesh.name = object().name();
    // The arrays are copied, so the fields keep their values when the local mesh is moved into the
    // filter.
    mesh.vertices = points;
    mesh.triangles = triangles;
    mesh.uv = uvs;
    mesh.normals = normals;
    // An empty string means the mesh is valid; the test comes before setMesh so that a refused
    // mesh never replaces the current one.
    if (const std::string problem = mesh.problem(); !problem.empty()) {
        log().error("GUI_Implementation " + object().path() + ": mesh refused: " + problem);
        return;
    }
    filter->setMesh(std::move(mesh));
}

void GUI_Implementation::describe(ClassBuilder<GUI_Implementation>& c) {
    c.name("GUI_Implementation").base<Behaviour>();
    c.field("points", &GUI_Implementation::points).field("triangles", &GUI_Implementation::triangles);
    c.field("uvs", &GUI_Implementation::uvs).field("normals", &GUI_Implementation::normals);
}

}  // namespace shadeon::game
