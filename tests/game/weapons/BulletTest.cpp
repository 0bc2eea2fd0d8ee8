// Ray-cast bullets: the surface table, damage to what is hit, forces, misses, the tracer and
// the rotating particle copies.
#include <algorithm>
#include <string>
#include <vector>

#include "WeaponFixture.h"
#include "physics/RigidBody.h"
#include "weapons/M_ParticleDamage.h"
#include "weapons/M_TracerBullet.h"
#include "weapons/RangeTarget.h"
#include "weapons/S_ObjectSpawner.h"

namespace weapontest {
namespace {

using BulletPool = S_ObjectSpawner<Transform, M_GenericBullet>;

// Records every damage record it receives (a copy, as receivers must).
class DamageProbe : public Behaviour {
public:
    std::vector<GiveDamage> got;
    void TakeDamage(const O_DamageObj& d) { got.push_back(d.damageInfo); }
    static void describe(ClassBuilder<DamageProbe>& c) {
        c.name("WeaponTestDamageProbe").base<Behaviour>().handler("TakeDamage", &DamageProbe::TakeDamage);
    }
};

class BulletTest : public WeaponWorldTest {
protected:
    // Fires one pooled bullet from the origin along +z; returns the copy.
    M_RegularBullet* fire(M_RegularBullet& bullet, Vec3 from = {}) {
        // The saved component comes back as an M_GenericBullet pointer; the cast down is valid
        // because the templates passed in carry an M_RegularBullet. The copy is already posed when
        // Shoot casts its ray.
        Transform* copy = BulletPool::SpawnObject(bullet.transform(), from, Quat::identity());
        auto* shot = static_cast<M_RegularBullet*>(BulletPool::GetSavedComp(*copy));
        shot->Shoot();
        return shot;
    }
};

TEST_F(BulletTest, AMissPlacesNothingSendsNothingAndReturnsTheBullet) {
    M_RegularBullet& bullet = bulletTemplate();
    bullet.handleImpact.defaultImpact.explosionObj = &templ("Puff").transform();
    // The box is 1 m deep, so its near face is at z = 500.5, half a metre past the reach. Centred
    // at 500 it would be hit at 499.5.
    box("Far", {0, 0, 501});  // beyond the 500 m reach
    M_RegularBullet* shot = fire(bullet);
    EXPECT_FALSE(shot->object().activeSelf());
    EXPECT_EQ(shot->lastHit().collider, nullptr);
    EXPECT_EQ(activeNamed("Puff"), 0);
    // The same copy serves the next shot.
    EXPECT_EQ(fire(bullet), shot);
}

// surface is ignored while hasSurface is false: the first case sets Rock but adds no M_Surface,
// and still expects the default pair.
struct SurfaceCase {
    const char* what;
    bool hasSurface;
    Surface surface;
    std::vector<std::string> effects;  // active effect copies afterwards, by template name
};

TEST_F(BulletTest, TheSurfaceTableChoosesEffectAndMark) {
    // Entries: two for Wood, one for Rock; none for Metal.
    const std::vector<SurfaceCase> cases{
        {"no surface", false, Surface::Rock, {"DefaultPuff", "DefaultMark"}},
        {"two wood entries", true, Surface::Wood, {"Splinters", "WoodMark", "Sawdust"}},
        {"rock", true, Surface::Rock, {"Dust", "RockMark"}},
        {"metal, no entry", true, Surface::Metal, {"DefaultPuff", "DefaultMark"}},
    };
    const std::vector<std::string> all{"DefaultPuff", "DefaultMark", "Splinters", "WoodMark", "Sawdust", "Dust", "RockMark"};
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The pools are reached through static functions and outlive a world, so entries from the
        // previous case must go before this case builds its own templates under the same names.
        resetStaticState();
        app::StandardWorld fresh;
        World& w = fresh.world();
        auto make = [&](const char* name) -> Transform* {
            SceneObject& o = w.createObject(name);
            // The templates stay off and pooled copies keep their template's name, so the count by
            // name below sees the spawned copies and not these originals.
            o.setActive(false);
            return &o.transform();
        };
        SceneObject& bulletObj = w.createObject("Bullet");
        bulletObj.setActive(false);
        M_RegularBullet& bullet = bulletObj.addComponent<M_RegularBullet>();
        O_HandleImpact& h = bullet.handleImpact;
        h.defaultImpact.explosionObj = make("DefaultPuff");
        h.defaultImpact.markObj = make("DefaultMark");
        ImpactObject wood{"wood", make("Splinters"), make("WoodMark"), Surface::Wood, {}, {}};
        // This second Wood entry has no mark: a hit on wood spawns both explosions, Splinters and
        // Sawdust, but just the one WoodMark.
        ImpactObject wood2{"more wood", make("Sawdust"), nullptr, Surface::Wood, {}, {}};
        ImpactObject rock{"rock", make("Dust"), make("RockMark"), Surface::Rock, {}, {}};
        h.impactObjs = {wood, wood2, rock};

        SceneObject& target = w.createObject("Target");
        target.transform().setPosition({0, 0, 5});
        target.addComponent<BoxCollider>();
        if (c.hasSurface) target.addComponent<M_Surface>().surfaceProp = c.surface;

        Transform* copy = BulletPool::SpawnObject(bullet.transform(), {}, Quat::identity());
        BulletPool::GetSavedComp(*copy)->Shoot();

        std::vector<std::string> active;
        for (const std::string& name : all) {
            int n = 0;
            w.forEachObject([&](SceneObject& o) {
                if (o.name() == name) ++n;
                return true;
            });
            for (int i = 0; i < n; ++i) active.push_back(name);
        }
        std::vector<std::string> expected = c.effects;
        std::sort(expected.begin(), expected.end());
        std::sort(active.begin(), active.end());
        EXPECT_EQ(active, expected);
        // The mark sits on what was hit, at the hit point, facing back along the ray.
        for (Transform* child : target.transform().children()) {
            EXPECT_NE(child->object().name().find("Mark"), std::string::npos);
            // The box is centred at z = 5 and is 1 m deep, so the ray from the origin meets it at
            // 5 - 0.5 = 4.5.
            EXPECT_NEAR((child->position() - Vec3{0, 0, 4.5f}).length(), 0, 1e-3f);
            EXPECT_NEAR((child->forward() - Vec3{0, 0, -1}).length(), 0, 1e-3f);
        }
        // Every case leaves exactly one mark, and effects are not parented to the target. This
        // count also keeps the loop above from passing on an empty child list.
        EXPECT_EQ(target.transform().children().size(), 1u);
    }
    resetStaticState();
}

TEST_F(BulletTest, DamageReachesTheHitObjectOnlyWithWhereAndWhatHitIt) {
    SceneObject& rack = world.createObject("Rack");
    SceneObject& left = box("Left", {-2, 0, 5}, nullptr, &rack.transform());
    SceneObject& middle = box("Middle", {0, 0, 5}, nullptr, &rack.transform());
    SceneObject& right = box("Right", {2, 0, 5}, nullptr, &rack.transform());
    // Probes on the parent and on both neighbours would catch a message sent up or sideways in the
    // hierarchy. The neighbours span 1.5 to 2.5 m on either side, clear of the ray at x = 0.
    DamageProbe& rackProbe = rack.addComponent<DamageProbe>();
    DamageProbe& l = left.addComponent<DamageProbe>();
    DamageProbe& m = middle.addComponent<DamageProbe>();
    DamageProbe& r = right.addComponent<DamageProbe>();
    RangeTarget& health = middle.addComponent<RangeTarget>();

    M_RegularBullet& bullet = bulletTemplate();
    bullet.damageInfo.damageInfo.damage = 30;
    bullet.damageInfo.damageInfo.weaponType = WeaponType::Projectile;
    M_RegularBullet* shot = fire(bullet);
    fire(bullet);

    ASSERT_EQ(m.got.size(), 2u);
    EXPECT_EQ(m.got[0].damage, 30);
    EXPECT_EQ(m.got[0].weaponType, WeaponType::Projectile);
    EXPECT_NEAR(m.got[0].hitInfo.point.z, 4.5f, 1e-3f);
    EXPECT_EQ(m.got[0].hitInfo.transform, &middle.transform());
    EXPECT_EQ(m.got[0].trans.get(), &shot->transform());
    EXPECT_TRUE(l.got.empty());
    EXPECT_TRUE(r.got.empty());
    EXPECT_TRUE(rackProbe.got.empty());
    // Two hits of 30 leave 40, so the target starts at 100.
    EXPECT_EQ(health.health, 40);
    EXPECT_EQ(health.hits, 2);
    // Three more hits go from 40 to 10, then to 0 instead of -20, and the last one leaves 0.
    for (int i = 0; i < 3; ++i) fire(bullet);
    EXPECT_EQ(health.health, 0);  // never below 0
}

TEST_F(BulletTest, AHitWithoutReceiversIsNoErrorAndARigidBodyIsPushedAlongTheShot) {
    SceneObject& crate = box("Crate", {0, 0, 5});
    RigidBody& body = crate.addComponent<RigidBody>();
    body.setMass(1);
    body.setUseGravity(false);
    M_RegularBullet& bullet = bulletTemplate();
    fire(bullet);
    EXPECT_EQ(world.log().count(LogLevel::Error), 0u);
    // The shot's force turns into velocity when physics steps, so a step has to run before
    // velocity() is read.
    frames(1, 50);  // one fixed step of 0.02 s
    const Vec3 v = body.velocity();
    EXPECT_NEAR(v.z, 3.5f * 0.02f, 1e-3f);  // 3.5 N on 1 kg for 0.02 s
    EXPECT_NEAR(v.x, 0, 1e-4f);
    EXPECT_NEAR(v.y, 0, 1e-4f);
}

TEST_F(BulletTest, TheTracerPlacesEffectsOnlyAndStays) {
    SceneObject& t = world.createObject("Tracer");
    M_TracerBullet& tracer = t.addComponent<M_TracerBullet>();
    tracer.handleImpact.defaultImpact.explosionObj = &templ("Spark").transform();
    SceneObject& target = box("Target", {0, 0, 3});
    DamageProbe& probe = target.addComponent<DamageProbe>();
    // The tracer is a plain scene object shot directly, not a pooled copy, so it must stay active,
    // whereas a regular bullet that misses switches itself off.
    tracer.Shoot();
    EXPECT_EQ(activeNamed("Spark"), 1);
    EXPECT_TRUE(probe.got.empty());
    EXPECT_TRUE(t.activeSelf());
}

TEST_F(BulletTest, ParticleCopiesAreUsedInRotation) {
    SceneObject& host = world.createObject("Host");
    M_ParticleDamage& pd = host.addComponent<M_ParticleDamage>();
    pd.particle = &world.createObject("Blood");
    // The copies exist after the first frame, which must therefore run before they are collected.
    frames(1);
    std::vector<SceneObject*> copies;
    // The trailing true includes inactive objects; the three copies start switched off and would
    // be skipped without it.
    world.forEachObject(
        [&](SceneObject& o) {
            if (o.name() == "Blood(Clone)") copies.push_back(&o);
            return true;
        },
        true);
    ASSERT_EQ(copies.size(), 3u);
    for (SceneObject* c : copies) EXPECT_FALSE(c->activeSelf());
    // Four hits go round three copies: k = 0, 1, 2 place copies 0, 1 and 2, and k = 3 comes back
    // to copy 0, whose x goes from 0 to 3 while copy 1 keeps x = 1.
    for (int k = 0; k < 4; ++k) {
        RayHit hit;
        hit.point = {float(k), 0, 0};
        hit.normal = {0, 90, 0};
        pd.ParticleDamage(hit);
    }
    // The fourth hit moved the first copy.
    EXPECT_NEAR(copies[0]->transform().position().x, 3, 1e-4f);
    EXPECT_NEAR(copies[1]->transform().position().x, 1, 1e-4f);
    EXPECT_NEAR(copies[0]->transform().euler().y, 90, 1e-3f);
    for (SceneObject* c : copies) EXPECT_TRUE(c->activeSelf());
}

}  // namespace
}  // namespace weapontest
