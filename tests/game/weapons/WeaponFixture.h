#pragma once
// Small worlds for the weapon tests: templates, targets and guns built in code the way scene data
// builds them, stepped at a fixed frame rate.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "StandardWorld.h"
#include "anim/Animation.h"
#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/World.h"
#include "physics/BoxCollider.h"
#include "weapons/M_RegularBullet.h"
#include "weapons/M_Surface.h"

namespace weapontest {

using namespace shadeon;
using namespace shadeon::game;

class WeaponWorldTest : public ::testing::Test {
protected:
    void SetUp() override { resetStaticState(); }
    void TearDown() override { resetStaticState(); }

    void frames(int n, double fps = 60) {
        for (int i = 0; i < n; ++i) world.step(1.0 / fps);
    }

    // An inactive template object, as designers keep them in a scene.
    SceneObject& templ(const std::string& name) {
        SceneObject& o = world.createObject(name);
        o.setActive(false);
        return o;
    }

    // A bullet template that looks along +z.
    M_RegularBullet& bulletTemplate(const std::string& name = "Bullet") {
        SceneObject& o = templ(name);
        return o.addComponent<M_RegularBullet>();
    }

    // A 1 m box at `position`, optionally of a surface kind.
    SceneObject& box(const std::string& name, Vec3 position, const Surface* surface = nullptr,
                     Transform* parent = nullptr) {
        SceneObject& o = world.createObject(name, parent);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>();
        if (surface) o.addComponent<M_Surface>().surfaceProp = *surface;
        return o;
    }

    // Active copies named `name` anywhere in the scene.
    int activeNamed(const std::string& name) const {
        int n = 0;
        world.forEachObject([&](SceneObject& o) {
            if (o.name() == name) ++n;
            return true;
        });
        return n;
    }

    static AnimationClipPtr clip(const std::string& name, float length) {
        auto c = std::make_shared<AnimationClip>();
        c->name = name;
        c->length = length;
        return c;
    }

    app::StandardWorld standard;
    World& world = standard.world();
};

}  // namespace weapontest
