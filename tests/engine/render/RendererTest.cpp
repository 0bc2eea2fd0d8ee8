/*
 * Pins down how a renderer hands out materials and works out its bounds. sharedMaterial() returns
 * what is in the slot, while material() first replaces a shared material with a private copy, so
 * writes through it stay with that renderer. Material pointers are compared for identity and
 * dereferenced ones for content; the tests depend on that difference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "core/World.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"

namespace shadeon {
namespace {

class RendererTest : public ::testing::Test {
protected:
    // Makes an object with a renderer but no MeshFilter; a test that needs a mesh adds the filter
    // itself.
    MeshRenderer& renderer(const char* name) { return world.createObject(name).addComponent<MeshRenderer>(); }

    World world;
};

TEST_F(RendererTest, OwnMaterialIsCopiedOnFirstAccessAndLeavesSharersAlone) {
    const MaterialPtr brick = makeMaterial({Color::white(), "brick", "Standard"});
    MeshRenderer& a = renderer("A");
    MeshRenderer& b = renderer("B");
    a.setSharedMaterial(brick);
    b.setSharedMaterial(brick);

    a.material()->color = Color::red();
    const MaterialPtr own = a.material();
    EXPECT_NE(own, brick);
    EXPECT_EQ(own->mainTexture, "brick") << "the copy starts from the shared material";
    EXPECT_EQ(a.material(), own) << "later calls return the same copy";
    // The copy has taken over the slot, so sharedMaterial() no longer returns brick.
    EXPECT_EQ(a.sharedMaterial(), own);
    EXPECT_EQ(a.material()->color, Color::red());
    EXPECT_EQ(brick->color, Color::white());
    EXPECT_EQ(b.sharedMaterial(), brick);

    // Changing the shared material reaches every renderer still using it.
    brick->shaderName = "Unlit";
    // b makes its copy only now, after the change, so it gets "Unlit". a's copy was made earlier
    // and keeps "Standard".
    EXPECT_EQ(b.material()->shaderName, "Unlit");
    EXPECT_NE(b.material(), brick);
    EXPECT_EQ(own->shaderName, "Standard");

    // A shared material assigned again is copied again on the next access.
    a.setSharedMaterial(brick);
    EXPECT_EQ(a.sharedMaterial(), brick);
    EXPECT_NE(a.material(), brick);
    // The new copy is made from brick again; the one from before the assignment is not brought
    // back.
    EXPECT_NE(a.material(), own);

    // A material given as the renderer's own is used as it is.
    const MaterialPtr glass = makeMaterial({Color::clear(), "", "Transparent"});
    a.setMaterial(glass);
    EXPECT_EQ(a.material(), glass);
}

TEST_F(RendererTest, EmptySlotsGetADefaultMaterialAndOtherIndicesMustExist) {
    MeshRenderer& r = renderer("R");
    EXPECT_EQ(r.sharedMaterial(), nullptr);
    ASSERT_NE(r.material(), nullptr);
    EXPECT_EQ(*r.material(), Material{});
    // Asking for slot 0 filled it, so the count is 1 and index 1 lies past the end.
    EXPECT_EQ(r.materialCount(), 1u);
    EXPECT_THROW(r.material(1), std::out_of_range);

    r.setSharedMaterials({makeMaterial(), nullptr, makeMaterial({Color::blue(), "", "Standard"})});
    EXPECT_EQ(r.materialCount(), 3u);
    EXPECT_EQ(r.material(2)->color, Color::blue());
    EXPECT_EQ(*r.material(1), Material{});
}

TEST_F(RendererTest, ACopiedObjectMakesItsOwnMaterialInsteadOfWritingTheOriginals) {
    MeshRenderer& original = renderer("Lamp");
    original.material()->color = Color::yellow();
    SceneObject& copy = world.instantiate(original.object());
    MeshRenderer& cloned = *copy.getComponent<MeshRenderer>();
    // The clone gets the pointer but must not count as its owner. If it did, material() would hand
    // back the original's material and the green below would recolour both lamps.
    EXPECT_EQ(cloned.sharedMaterial(), original.material()) << "the copy starts out sharing";

    cloned.material()->color = Color::green();
    EXPECT_EQ(original.material()->color, Color::yellow());
    EXPECT_EQ(cloned.material()->color, Color::green());
}

TEST_F(RendererTest, BoundsAreTheMeshBoxInWorldSpace) {
    MeshRenderer& r = renderer("Crate");
    EXPECT_EQ(r.bounds(), Bounds{}) << "no filter: an empty box at the object";
    r.object().addComponent<MeshFilter>().setMesh(Mesh::cube(2));
    r.transform().setPosition({5, 1, -2});
    r.transform().setLocalScale({1, 3, 1});
    r.transform().setEuler({0, 45, 0});
    // The cube's half-edge is 1. Turned 45 degrees, it reaches cos 45 + sin 45 = 1.414 along x and
    // z, while y is just 1 times the scale of 3.
    const float half = std::sqrt(2.0f);  // a unit half-edge square turned 45 degrees
    const Bounds b = r.bounds();
    EXPECT_EQ(b.center, (Vec3{5, 1, -2}));
    EXPECT_NEAR(b.extents.x, half, 1e-5f);
    EXPECT_NEAR(b.extents.y, 3, 1e-5f);
    EXPECT_NEAR(b.extents.z, half, 1e-5f);
}

}  // namespace
}  // namespace shadeon
