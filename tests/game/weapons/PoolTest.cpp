// The class-wide and instance pools and the components that return copies to them.
#include <vector>

#include "WeaponFixture.h"
#include "audio/AudioSource.h"
#include "core/SceneManager.h"
#include "weapons/M_DespawnObj.h"
#include "weapons/M_SoundDespawn.h"
#include "weapons/M_SpawnerHelper.h"
#include "weapons/O_ObjectSpawner.h"
#include "weapons/S_ObjectSpawner.h"

namespace weapontest {
namespace {

using Pool = S_ObjectSpawner<Transform>;
using BulletPool = S_ObjectSpawner<Transform, M_GenericBullet>;

class PoolTest : public WeaponWorldTest {};

TEST_F(PoolTest, GrowsWhenBusyAndHandsOutReturnedCopiesInCreationOrder) {
    SceneObject& flash = templ("Flash");
    Transform* a = Pool::SpawnObject(flash.transform(), {1, 2, 3}, Quat::euler(0, 90, 0));
    ASSERT_NE(a, &flash.transform());
    EXPECT_TRUE(a->object().activeSelf());
    // Copies carry the template's plain name, which is also the key under which the registry keeps
    // the pool.
    EXPECT_EQ(a->object().name(), "Flash");
    EXPECT_NEAR((a->position() - Vec3{1, 2, 3}).length(), 0, 1e-5f);
    EXPECT_FALSE(flash.activeSelf());

    Transform* b = Pool::SpawnObject(flash.transform());
    Transform* c = Pool::SpawnObject(flash.transform());
    EXPECT_TRUE(a != b && b != c && a != c);
    // The name maps to a list with one entry per template of that name, and aList holds that
    // template's copies in creation order.
    ASSERT_EQ(Pool::spawnedObjs().at("Flash").size(), 1u);
    EXPECT_EQ(Pool::spawnedObjs().at("Flash")[0].aList.size(), 3u);

    // Deactivating returns a copy; the first free one in creation order comes back first.
    c->object().setActive(false);
    // Returned after c, yet handed out before it: the order of return plays no part.
    a->object().setActive(false);
    EXPECT_EQ(Pool::SpawnObject(flash.transform()), a);
    EXPECT_EQ(Pool::SpawnObject(flash.transform()), c);
    EXPECT_EQ(Pool::spawnedObjs().at("Flash")[0].aList.size(), 3u);
    // Growing made the hidden spawner object, which survives loads.
    EXPECT_NE(world.find("M_SpawnerHelper"), nullptr);
}

// A copy switched off while under a switched-off parent (a mark on a target that went away for
// a while) is free all the same: the pool takes it before growing.
TEST_F(PoolTest, ACopyReturnedUnderASwitchedOffParentIsStillTakenBeforeGrowing) {
    SceneObject& mark = templ("Mark");
    SceneObject& target = world.createObject("Target");
    Transform* a = Pool::SpawnObject(mark.transform());
    Transform* b = Pool::SpawnObject(mark.transform());
    a->setParent(&target.transform());
    target.setActive(false);
    // The copy is already inactive through its parent here, so this changes its own flag and
    // nothing visible. The pool has to go by that flag.
    a->object().setActive(false);
    target.setActive(true);
    EXPECT_EQ(Pool::SpawnObject(mark.transform()), a);
    // By now a is in use again and b was never returned, so this spawn has to grow the pool to
    // three.
    EXPECT_NE(Pool::SpawnObject(mark.transform()), b);
    EXPECT_EQ(Pool::spawnedObjs().at("Mark")[0].aList.size(), 3u);
}

TEST_F(PoolTest, SpawningThroughACopyUsesItsTemplatesPool) {
    SceneObject& mark = templ("Mark");
    Transform* first = Pool::SpawnObject(mark.transform());
    // The first copy is in use, so the pool must grow; the new copy joins the list of the
    // template, and no second entry is made with the first copy as its template.
    Transform* second = Pool::SpawnObject(*first);
    EXPECT_NE(second, first);
    EXPECT_EQ(Pool::spawnedObjs().at("Mark").size(), 1u);
    EXPECT_EQ(Pool::spawnedObjs().at("Mark")[0].aList.size(), 2u);
}

TEST_F(PoolTest, MakeListMakesAtLeastOneCopyAndOnlyOnce) {
    SceneObject& a = templ("A");
    SceneObject& b = templ("B");
    Pool::MakeList(a.transform(), 0);
    Pool::MakeList(b.transform(), 4);
    // The list for B exists already, so this request for 9 is ignored and four copies remain. A
    // request for 0, as for A, is raised to one.
    Pool::MakeList(b.transform(), 9);
    EXPECT_EQ(Pool::spawnedObjs().at("A")[0].aList.size(), 1u);
    EXPECT_EQ(Pool::spawnedObjs().at("B")[0].aList.size(), 4u);
    for (const Ref<Transform>& copy : Pool::spawnedObjs().at("B")[0].aList) EXPECT_FALSE(copy->object().activeSelf());
}

// Two different templates with one name each hand out copies of themselves.
TEST_F(PoolTest, TwoTemplatesSharingANameKeepTheirOwnCopies) {
    SceneObject& red = templ("Spark");
    // The surface kind tells the copies apart, since both templates and their copies share the
    // name Spark.
    red.addComponent<M_Surface>().surfaceProp = Surface::Metal;
    SceneObject& blue = templ("Spark");
    blue.addComponent<M_Surface>().surfaceProp = Surface::Wood;
    Transform* r = Pool::SpawnObject(red.transform());
    Transform* b = Pool::SpawnObject(blue.transform());
    EXPECT_EQ(r->object().getComponent<M_Surface>()->surfaceProp, Surface::Metal);
    EXPECT_EQ(b->object().getComponent<M_Surface>()->surfaceProp, Surface::Wood);
    // A copy of the second still finds the second's pool.
    Transform* b2 = Pool::SpawnObject(*b);
    // The name of b matches two entries, so the pool must be found by the entry that b belongs to;
    // going by name alone could return a Metal copy.
    EXPECT_EQ(b2->object().getComponent<M_Surface>()->surfaceProp, Surface::Wood);
    EXPECT_EQ(Pool::spawnedObjs().at("Spark").size(), 2u);
}

TEST_F(PoolTest, CopiesAndTemplatesThatAreGoneAreReplacedNotUsed) {
    SceneObject& flash = templ("Flash");
    Transform* a = Pool::SpawnObject(flash.transform());
    world.destroyNow(a->object());
    Transform* again = Pool::SpawnObject(flash.transform());
    ASSERT_NE(again, nullptr);
    // The entry of the destroyed copy does not stay behind: the list holds one copy, not a dead
    // one beside the new.
    EXPECT_EQ(Pool::spawnedObjs().at("Flash")[0].aList.size(), 1u);

    // The template goes too (its scene ended): a new template of that name starts afresh.
    world.destroyNow(flash);
    SceneObject& next = templ("Flash");
    Transform* fresh = Pool::SpawnObject(next.transform());
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(Pool::spawnedObjs().at("Flash").size(), 1u);
    EXPECT_EQ(Pool::spawnedObjs().at("Flash")[0].obj.get(), &next.transform());
}

TEST_F(PoolTest, ClearOutForgetsPoolsButLeavesTheirCopies) {
    SceneObject& flash = templ("Flash");
    Transform* a = Pool::SpawnObject(flash.transform());
    Pool::ClearOutDictionary();
    EXPECT_TRUE(Pool::spawnedObjs().empty());
    EXPECT_TRUE(a->object().activeSelf());
    // Switched off, this would be the first free copy of the old pool; the cleared registry no
    // longer knows it.
    a->object().setActive(false);
    EXPECT_NE(Pool::SpawnObject(flash.transform()), a);  // a new pool, new copies
}

TEST_F(PoolTest, SavedComponentsComeWithTheirCopiesAndUnknownObjectsAreLogged) {
    M_RegularBullet& bullet = bulletTemplate();
    Transform* copy = BulletPool::SpawnObject(bullet.transform());
    M_GenericBullet* saved = BulletPool::GetSavedComp(*copy);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(&saved->object(), &copy->object());

    SceneObject& stranger = world.createObject("Nobody");
    EXPECT_EQ(BulletPool::GetSavedComp(stranger.transform()), nullptr);
    EXPECT_TRUE(world.log().contains("No such saved object; Nobody"));
    // The two failures differ: no pool is kept under Nobody, while Bullet has one, but this object
    // is not among its copies.
    SceneObject& lookalike = world.createObject("Bullet");
    EXPECT_EQ(BulletPool::GetSavedComp(lookalike.transform()), nullptr);
    EXPECT_TRUE(world.log().contains("No such saved comp; Bullet"));
}

TEST(PoolSceneTest, TheSpawnerObjectEmptiesBothRegistriesOnEverySceneLoad) {
    // No fixture here: the world needs contentDir to load scenes by name, so the test builds its
    // own and resets the static state at both ends.
    resetStaticState();
    app::StandardWorldSettings settings;
    settings.contentDir = SHADEON_SOURCE_DIR;
    app::StandardWorld standard(settings);
    World& world = standard.world();
    ASSERT_TRUE(world.scenes().loadSceneNow("LOGO"));
    SceneObject& flash = world.createObject("Flash");
    flash.setActive(false);
    SceneObject& bullet = world.createObject("Bullet");
    bullet.setActive(false);
    bullet.addComponent<M_RegularBullet>();
    // Held by Ref rather than by pointer because the load destroys the copy; the Ref then reads
    // null, where a raw pointer would dangle.
    const Ref<Transform> oldCopy(Pool::SpawnObject(flash.transform()));
    BulletPool::SpawnObject(bullet.transform());
    SceneObject* helper = world.find("M_SpawnerHelper");
    ASSERT_NE(helper, nullptr);

    ASSERT_TRUE(world.scenes().loadSceneNow("start"));
    EXPECT_TRUE(Pool::spawnedObjs().empty());
    EXPECT_TRUE(BulletPool::spawnedObjs().empty());
    EXPECT_EQ(world.find("M_SpawnerHelper"), helper);  // it survived the load
    EXPECT_EQ(oldCopy.get(), nullptr);  // the copy went with its scene

    // The next spawn in the new scene builds a new pool.
    SceneObject& again = world.createObject("Flash");
    again.setActive(false);
    ASSERT_NE(Pool::SpawnObject(again.transform()), nullptr);
    EXPECT_EQ(Pool::spawnedObjs().at("Flash")[0].obj.get(), &again.transform());
    resetStaticState();
}

struct DespawnCase {
    float time;
    bool dontDestroy;
    double seconds;     // after enabling
    bool activeAfter;
    bool timerKept;
};

TEST_F(PoolTest, DespawnTimerReturnsItsObjectAfterItsTime) {
    // With a time of 2 the object is on at 1.9 s and off at 2.1 s, and the timer then removes
    // itself unless dontDestroyThis is set. A time of 0 means no expiry: still on after 30 s.
    for (const DespawnCase& c : {DespawnCase{2, false, 1.9, true, true}, DespawnCase{2, false, 2.1, false, false},
                                 DespawnCase{2, true, 2.1, false, true}, DespawnCase{0, false, 30, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.time << " " << c.dontDestroy << " " << c.seconds);
        SceneObject& o = world.createObject("Mark");
        M_DespawnObj::Despawn(o, c.time);
        o.getComponent<M_DespawnObj>()->dontDestroyThis = c.dontDestroy;
        // Adding 0.5 rounds to the nearest frame, so a product that lands just below a whole
        // number does not lose a frame to truncation. The cases run 114, 126 and 1800 frames.
        frames(static_cast<int>(c.seconds * 60 + 0.5));
        EXPECT_EQ(o.activeSelf(), c.activeAfter);
        EXPECT_EQ(o.getComponent<M_DespawnObj>() != nullptr, c.timerKept);
        world.destroyNow(o);
    }
}

TEST_F(PoolTest, ASoundCopyFreesItselfFromItsParentWhenItsSoundEnds) {
    SceneObject& shot = templ("ShotSound");
    AudioSource& source = shot.addComponent<AudioSource>();
    auto clip = std::make_shared<AudioClip>();
    clip->name = "bang";
    clip->length = 0.25;
    source.setClip(clip);
    source.setPlayOnEnable(true);
    shot.addComponent<M_SoundDespawn>();
    SceneObject& wall = world.createObject("Wall");

    Transform* a = Pool::SpawnObject(shot.transform());
    a->setParent(&wall.transform());
    // Ten frames are 0.17 s, inside the 0.25 s sound; the next ten reach 0.33 s, past its end.
    frames(10);
    EXPECT_TRUE(a->object().activeSelf());
    EXPECT_EQ(a->parent(), &wall.transform());
    frames(10);
    EXPECT_FALSE(a->object().activeSelf());
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(Pool::SpawnObject(shot.transform()), a);
}

TEST_F(PoolTest, InstancePoolHandsOutTheFirstInactiveCopyAndRemembersIt) {
    SceneObject& puff = world.createObject("Puff");
    O_ObjectSpawner<Transform> pool(&puff.transform(), 2);
    ASSERT_EQ(pool.list.size(), 2u);
    EXPECT_EQ(pool.counter, 0);
    // Copies of an active template start active: the pool must grow.
    Transform* third = pool.GetNext();
    EXPECT_EQ(pool.list.size(), 3u);
    // The counter is the index of the copy handed out last: both first copies were active, so the
    // pool grew and the new one has index 2.
    EXPECT_EQ(pool.counter, 2);
    EXPECT_EQ(pool.GetTransform(), third);
    // list and gList run in parallel, component and object of one copy at the same index, so
    // switching off gList[1] frees list[1].
    pool.gList[1]->setActive(false);
    EXPECT_EQ(pool.GetNext(), pool.list[1].get());
    EXPECT_TRUE(pool.gList[1]->activeSelf());
    EXPECT_EQ(pool.GetObject(), pool.gList[1].get());
    // Without a template no copies can be made, so the requested 3 is ignored.
    O_ObjectSpawner<Transform> empty(nullptr, 3);
    EXPECT_TRUE(empty.list.empty());
}

}  // namespace
}  // namespace weapontest
