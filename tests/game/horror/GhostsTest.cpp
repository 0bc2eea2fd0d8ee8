// The ghost pursuers (AI, AItwo, AIthree, DLCAI) and the refuge zone (duobi): radii, the scream,
// wandering and its random draws, the catch, steering over a real navigation mesh, the shared
// Alive flag of the extra-chapter ghosts.
#include <algorithm>
#include <cmath>
#include <functional>

#include "HorrorFixture.h"
#include "anim/Animator.h"
#include "audio/Audio.h"
#include "audio/AudioSystem.h"
#include "core/ClassRegistry.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Ref.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/Time.h"
#include "core/World.h"
#include "horror/ChapterGhost.h"
#include "horror/DLCAI.h"
#include "math/Mat4.h"
#include "nav/Nav.h"

using namespace shadeon::game;

namespace horrortest {
namespace {

using shadeon::Animator;
using shadeon::AudioSource;
using shadeon::NavAgent;

constexpr Vec3 kFar{30, 0, 30};
constexpr Vec3 kZone{-10, 0, -10};     // a refuge zone's centre
constexpr Vec3 kOutside{-10, 0, 10};  // away from it

// Where a rig's parts stand.
struct Layout {
    Vec3 ghost{};
    Vec3 target = kFar;   // the "3 GUI Objs" object
    Vec3 player = kFar;   // zhujue
    Vec3 respawn{-8, 0, -8};
    bool targetIsPlayer = false;  // the player object itself carries the tag "3 GUI Objs"
    bool tagged = true;           // false: no tagged objects at all
};

// A ghost with its animator, agent and audio source on its own object, every designer field set to
// an object of its own, and the tagged objects it looks up.
struct Rig {
    GhostPursuer* ghost = nullptr;
    SceneObject* body = nullptr;
    NavAgent* agent = nullptr;
    Animator* anim = nullptr;
    AudioSource* source = nullptr;
    SceneObject *target = nullptr, *player = nullptr, *die = nullptr, *respawn = nullptr;
    SceneObject *aiziji = nullptr, *eyes = nullptr, *cam1 = nullptr, *cam2 = nullptr, *qita = nullptr;
    SceneObject *ctl1 = nullptr, *ctl2 = nullptr;

    bool chasing() const { return eyes->activeSelf() && anim->getBool("run"); }
    bool caught() const { return !aiziji->activeSelf(); }
    Vec3 destination() const { return agent->destination(); }
};

const char* const kKinds[] = {"AI", "AItwo", "AIthree", "DLCAI"};

class GhostsTest : public HorrorTest {
protected:
    void SetUp() override {
        HorrorTest::SetUp();
        shadeon::registerNavClasses();
        audio.addSoundStartListener([this](const AudioSource&, const shadeon::AudioClip& c) {
            sounds.push_back({world.time().frameCount(), c.name});
        });
    }

    // A 40 x 40 m floor (top at y = 0) centred on the origin, with optional walls.
    void buildMesh(const std::vector<std::pair<Vec3, Vec3>>& walls = {}) {
        shadeon::NavGeometry g;
        g.addBox(shadeon::Mat4::identity(), {0, -0.5f, 0}, {40, 1, 40});
        for (const auto& [centre, size] : walls) g.addBox(shadeon::Mat4::identity(), centre, size);
        nav.buildMesh(g);
    }

public:
    SceneObject& make(const std::string& name, Vec3 at = {}) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(at);
        created.push_back(&o);
        return o;
    }

protected:
    Rig rig(const std::string& kind, const Layout& l = {}) {
        Rig r;
        r.body = &make("Ghost", l.ghost);
        r.anim = &r.body->addComponent<Animator>();
        r.agent = &r.body->addComponent<NavAgent>();
        r.source = &r.body->addComponent<AudioSource>();
        const shadeon::ClassInfo* cls = shadeon::ClassRegistry::global().find(kind);
        r.ghost = &static_cast<GhostPursuer&>(r.body->addComponent(*cls));

        r.player = &make("Player", l.player);
        r.target = l.targetIsPlayer ? r.player : &make("Head", l.target);
        r.die = &make("DeathView");
        r.respawn = &make("Respawn", l.respawn);
        if (l.tagged) {
            r.target->setTag("3 GUI Objs");
            r.die->setTag("die");
            r.respawn->setTag("chongshengdian");
        }
        for (SceneObject** o : {&r.aiziji, &r.eyes, &r.cam1, &r.cam2, &r.qita, &r.ctl1, &r.ctl2}) *o = &make("Part");
        r.cam2->setActive(false);

        r.ghost->clips = {shadeon::makeSilentClip("scream0", 1), shadeon::makeSilentClip("scream1", 1),
                          shadeon::makeSilentClip("scream2", 1), shadeon::makeSilentClip("unused", 1)};
        r.ghost->audioSource = r.source;
        r.ghost->zhujue = r.player;
        r.ghost->aiziji = r.aiziji;
        r.ghost->eyes = r.eyes;
        if (auto* chapter = dynamic_cast<ChapterGhost*>(r.ghost)) {
            chapter->cam1 = r.cam1;
            chapter->cam2 = r.cam2;
            chapter->qita = r.qita;
            chapter->ctl1 = r.ctl1;
            chapter->ctl2 = r.ctl2;
        }
        return r;
    }

    // Destroys every object made so far (and not destroyed since), for the next case of a table.
    void clear() {
        for (SceneObject* o : created)
            if (o) world.destroyNow(*o);
        created.clear();
        sounds.clear();
    }

    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    // Lets every frame run out any wait: frames of 25 s of game time with one fixed step each.
    void longFrames() {
        world.time().setMaxFrameTime(30);
        world.time().setFixedStep(25);
    }

    std::vector<std::string> soundNames() const {
        std::vector<std::string> out;
        for (const auto& s : sounds) out.push_back(s.second);
        return out;
    }

    shadeon::NavSystem& nav = standard.nav();
    shadeon::AudioSystem& audio = standard.audio();
    std::vector<Ref<SceneObject>> created;
    std::vector<std::pair<int64_t, std::string>> sounds;  // (frame, clip)
};

// ---- radii

TEST_F(GhostsTest, ATargetExactlyAtARadiusIsNotChasedScreamedAtOrCaught) {
    struct Radius {
        const char* kind;
        float chase, scream, catchRadius;
    };
    const Radius table[] = {{"AI", 5, 4.5f, 1.1f}, {"AItwo", 10, 6, 1.0f}, {"AIthree", 10, 6, 1.0f}, {"DLCAI", 5, 4.5f, 1.1f}};
    enum What { Chase, Scream, Catch };
    for (const Radius& k : table)
        for (What what : {Chase, Scream, Catch})
            for (bool inside : {false, true}) {
                const float radius = what == Chase ? k.chase : what == Scream ? k.scream : k.catchRadius;
                const float d = inside ? radius - 1e-3f : radius;
                SCOPED_TRACE(::testing::Message() << k.kind << " at " << d << " m, radius " << radius);
                Rig r = rig(k.kind, {.target = {d, 0, 0}, .player = {-6, 0, 7}});
                startScripts();
                ASSERT_EQ(r.ghost->Target.get(), r.target);
                frames(1);
                switch (what) {
                    case Chase:
                        EXPECT_EQ(r.chasing(), inside);
                        if (std::string(k.kind) != "AIthree") {  // AIthree steers to the player anyway
                            EXPECT_EQ(Vec3::distance(r.destination(), r.player->transform().position()) < 1e-4f, inside);
                        }
                        break;
                    case Scream: EXPECT_EQ(sounds.size(), inside ? 3u : 0u); break;
                    case Catch: EXPECT_EQ(r.caught(), inside); break;
                }
                clear();
            }
}

TEST_F(GhostsTest, LeavingTheChaseRadiusKeepsRunAndTheDestination) {
    Rig r = rig("AI", {.target = {3, 0, 0}, .player = {-6, 0, 7}});
    startScripts();
    frames(1);
    ASSERT_TRUE(r.chasing());
    r.target->transform().setPosition({12, 0, 0});
    r.player->transform().setPosition({5, 0, 5});
    frames(10);
    EXPECT_FALSE(r.eyes->activeSelf());
    EXPECT_TRUE(r.anim->getBool("run"));
    EXPECT_TRUE(r.anim->getBool("walk"));
    EXPECT_NEAR(Vec3::distance(r.destination(), {-6, 0, 7}), 0, 1e-4f);  // the player's last position
    EXPECT_NEAR(r.ghost->timeLeft(), 5 - 10 / 60.0f, 1e-4f);              // counting down again
}

// ---- the scream

TEST_F(GhostsTest, TheScreamStartsAgainOnlyWhenTheSourceIsSilent) {
    rig("AI", {.target = {3, 0, 0}});
    startScripts();
    frames(1);
    ASSERT_EQ(soundNames(), (std::vector<std::string>{"scream0", "scream1", "scream2"}));
    EXPECT_TRUE(sounds[0].first == sounds[1].first && sounds[1].first == sounds[2].first);  // one frame
    frames(50);  // the 1 s clips still sound
    EXPECT_EQ(sounds.size(), 3u);
    frames(20);  // they end: the next frame in range screams again
    ASSERT_EQ(sounds.size(), 6u);
    EXPECT_TRUE(sounds[3].first == sounds[4].first && sounds[4].first == sounds[5].first);

    // A source busy with its own clip keeps the ghost from screaming.
    clear();
    Rig busy = rig("AItwo", {.target = {3, 0, 0}});
    busy.source->setClip(shadeon::makeSilentClip("hum", 1));
    busy.source->setLoop(true);
    busy.source->play();
    startScripts();
    frames(120);
    EXPECT_EQ(soundNames(), std::vector<std::string>{"hum"});
}

TEST_F(GhostsTest, FewerThanThreeClipsPlayWhatThereIs) {
    Rig r = rig("DLCAI", {.target = {3, 0, 0}});
    r.ghost->clips = {shadeon::makeSilentClip("only", 1), nullptr};
    startScripts();
    frames(1);
    EXPECT_EQ(soundNames(), std::vector<std::string>{"only"});
    EXPECT_EQ(world.log().count(shadeon::LogLevel::Error), 0u);
}

// ---- wandering and its draws

// The draws of one pick: x, y and z from the kind's ranges, then the wait (DLCAI waits 5 s, drawn
// from nothing).
struct Pick {
    int x, y, z;
    float wait;
};
Pick replicaPick(shadeon::Random& rng, const GhostRules& g) {
    Pick p{};
    p.x = rng.rangeInt(g.wanderMinX, g.wanderMaxX + 1);
    p.y = rng.rangeInt(g.wanderMinY, g.wanderMaxY + 1);
    p.z = rng.rangeInt(g.wanderMinZ, g.wanderMaxZ + 1);
    p.wait = g.waitMin == g.waitMax ? float(g.waitMin) : float(rng.rangeInt(g.waitMin, g.waitMax + 1));
    return p;
}

TEST_F(GhostsTest, WanderPicksDrawXYZThenTheWaitOverTheWholeInclusiveRanges) {
    struct Ranges {
        const char* kind;
        int x0, x1, y0, y1, z0, z1, w0, w1;
    };
    const Ranges table[] = {{"AI", 0, 90, 0, 14, 0, 4, 0, 19},
                            {"AItwo", 0, 90, 0, 13, 0, 4, 0, 19},
                            {"AIthree", 0, 90, 0, 13, 0, 4, 0, 19},
                            {"DLCAI", -28, -5, -13, 13, -16, 3, 5, 5}};
    longFrames();  // no mesh: the destination is the drawn point itself
    for (const Ranges& k : table) {
        SCOPED_TRACE(k.kind);
        Rig r = rig(k.kind, {.player = {200, 0, 200}});
        startScripts();
        world.random().setSeed(77);
        shadeon::Random replica(77);
        int lo[4] = {1000, 1000, 1000, 1000}, hi[4] = {-1000, -1000, -1000, -1000};
        bool same = true;
        for (int i = 0; i < 2000; ++i) {
            frames(1, 25);  // every frame runs out the wait and picks
            const Pick want = replicaPick(replica, r.ghost->rules());
            const Vec3 at = r.destination();
            const int got[4] = {int(at.x), int(at.y), int(at.z), int(r.ghost->timeLeft())};
            same = same && got[0] == want.x && got[1] == want.y && got[2] == want.z && r.ghost->timeLeft() == want.wait &&
                   at.x == float(got[0]) && at.y == float(got[1]) && at.z == float(got[2]);
            for (int a = 0; a < 4; ++a) {
                lo[a] = std::min(lo[a], got[a]);
                hi[a] = std::max(hi[a], got[a]);
            }
        }
        EXPECT_TRUE(same) << "the picks follow the engine generator's draws in the order x, y, z, wait";
        EXPECT_EQ(lo[0], k.x0);
        EXPECT_EQ(hi[0], k.x1);
        EXPECT_EQ(lo[1], k.y0);
        EXPECT_EQ(hi[1], k.y1);
        EXPECT_EQ(lo[2], k.z0);
        EXPECT_EQ(hi[2], k.z1);
        EXPECT_EQ(lo[3], k.w0);
        EXPECT_EQ(hi[3], k.w1);
        EXPECT_FALSE(r.anim->getBool("run"));
        EXPECT_FALSE(r.eyes->activeSelf());
        clear();
    }
}

TEST_F(GhostsTest, TheFirstPickWaitsForTheFirstWait) {
    for (const char* kind : kKinds) {
        SCOPED_TRACE(kind);
        Rig r = rig(kind);
        startScripts();
        const float first = r.ghost->rules().firstWait;
        const int n = int(std::lround(first * 50));  // frames of 0.02 s
        frames(n - 1, 0.02);
        EXPECT_NEAR(r.ghost->timeLeft(), 0.02f, 1e-4f);
        frames(2, 0.02);  // the wait goes below 0 at about `first` s: a new whole-second wait
        EXPECT_GE(r.ghost->timeLeft(), 0);
        EXPECT_EQ(r.ghost->timeLeft(), std::round(r.ghost->timeLeft()));
        clear();
    }
}

TEST_F(GhostsTest, AWaitOfZeroPicksAgainInTheNextFrame) {
    // A seed whose first pick draws a wait of 0.
    const GhostRules& rules = ghostrules::kAI;
    uint64_t seed = 0;
    for (;; ++seed) {
        shadeon::Random probe(seed);
        if (replicaPick(probe, rules).wait == 0) break;
        ASSERT_LT(seed, 10000u);
    }
    longFrames();
    Rig r = rig("AI", {.player = {200, 0, 200}});
    startScripts();
    world.random().setSeed(seed);
    shadeon::Random replica(seed);
    const Pick first = replicaPick(replica, rules);
    const Pick second = replicaPick(replica, rules);
    frames(1, 5.5);  // past the first wait: the first pick, waiting 0 s
    ASSERT_EQ(r.ghost->timeLeft(), 0);
    EXPECT_EQ(r.destination(), Vec3(float(first.x), float(first.y), float(first.z)));
    world.time().setScale(0);
    frames(3);  // no game time passes: 0 is not below 0
    EXPECT_EQ(r.destination(), Vec3(float(first.x), float(first.y), float(first.z)));
    world.time().setScale(1);
    frames(1);
    EXPECT_EQ(r.destination(), Vec3(float(second.x), float(second.y), float(second.z)));
    EXPECT_EQ(r.ghost->timeLeft(), second.wait);
}

// ---- the catch

TEST_F(GhostsTest, TheFullCatchSwitchesTheViewsAndRepeatsEveryFrameInRange) {
    for (const char* kind : {"AI", "AItwo", "AIthree"}) {
        SCOPED_TRACE(kind);
        Rig r = rig(kind, {.target = {0.5f, 0, 0}, .player = {0, 0, 0}, .respawn = {100, 0, 0}});
        startScripts();
        frames(30);  // half a second of game time, catching all the while
        for (int i = 0; i < 3; ++i) {
            for (SceneObject* o : {r.aiziji, r.cam1, r.qita, r.ctl1, r.ctl2}) o->setActive(true);
            r.die->setActive(false);
            r.cam2->setActive(false);
            const float before = r.player->transform().localPosition().x;
            const float reach = float(world.time().gameTime());  // game time since the start
            frames(1);
            EXPECT_TRUE(r.die->activeSelf()) << "frame " << i;
            EXPECT_TRUE(r.cam2->activeSelf());
            for (SceneObject* o : {r.aiziji, r.cam1, r.qita, r.ctl1, r.ctl2}) EXPECT_FALSE(o->activeSelf());
            // 100 m away: each catch moves the player only by the game time so far.
            EXPECT_NEAR(r.player->transform().localPosition().x, before + reach, 1e-4f);
        }
        // Once the game time reaches the distance left, the player lands on the respawn point.
        r.player->transform().setPosition({99.9f, 0, 0});
        frames(1);
        EXPECT_EQ(r.player->transform().position(), Vec3(100, 0, 0));
        clear();
    }
}

// The catch moves the player in world space, whatever its parent: each catch by at most the game
// time so far, in metres, straight towards the respawn point, and in the end onto it.
TEST_F(GhostsTest, TheCatchMovesAPlayerUnderAParentTowardsTheRespawnPointInWorldSpace) {
    const Vec3 respawn{20, 0, 0};
    Rig r = rig("AI", {.target = {0.5f, 0, 0}, .respawn = respawn});
    SceneObject& parent = make("Rig", {5, 2, -4});  // moved, turned and scaled
    parent.transform().setEuler({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    r.player->transform().setParent(&parent.transform());
    r.player->transform().setLocalPosition({0, 0, 0});
    startScripts();
    frames(30);  // catching all the while, not yet there
    const Vec3 before = r.player->transform().position();
    ASSERT_GT(Vec3::distance(before, respawn), 5);
    const float reach = float(world.time().gameTime());
    frames(1);
    const Vec3 after = r.player->transform().position();
    EXPECT_NEAR(Vec3::distance(before, after), reach, 1e-3f);
    EXPECT_NEAR(Vec3::distance(after, respawn), Vec3::distance(before, respawn) - reach, 1e-3f);
    frames(600);  // 10 s more: far enough to arrive
    EXPECT_NEAR(Vec3::distance(r.player->transform().position(), respawn), 0, 1e-4f);
}

TEST_F(GhostsTest, TheExtraChapterCatchOnlySwitchesTheGhostOff) {
    Rig r = rig("DLCAI", {.target = {0.5f, 0, 0}, .player = {2, 0, 0}, .respawn = {100, 0, 0}});
    startScripts();
    r.die->setActive(false);
    frames(30);
    EXPECT_TRUE(r.caught());
    EXPECT_FALSE(r.die->activeSelf());
    EXPECT_EQ(r.player->transform().position(), Vec3(2, 0, 0));
    for (SceneObject* o : {r.cam1, r.qita, r.ctl1, r.ctl2}) EXPECT_TRUE(o->activeSelf());
    EXPECT_FALSE(r.cam2->activeSelf());
}

// ---- Alive

TEST_F(GhostsTest, AChapterGhostThatIsNotAliveDoesNothingButWalk) {
    Rig r = rig("AItwo");
    startScripts();
    auto& ghost = static_cast<ChapterGhost&>(*r.ghost);
    EXPECT_TRUE(ghost.Alive);
    ghost.Alive = false;
    r.target->transform().setPosition({0.5f, 0, 0});
    frames(600, 0.02);  // 12 s: far beyond the first wait
    EXPECT_TRUE(r.anim->getBool("walk"));
    EXPECT_FALSE(r.caught());
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(r.ghost->timeLeft(), 5);
    EXPECT_EQ(r.destination(), Vec3{});  // never steered
}

TEST_F(GhostsTest, ExtraChapterGhostsWanderWhileTheSharedAliveIsFalse) {
    Rig r = rig("DLCAI");
    startScripts();
    EXPECT_TRUE(DLCAI::Alive);
    DLCAI::Alive = false;
    r.target->transform().setPosition({0.5f, 0, 0});
    const Vec3 start = r.destination();
    frames(70, 0.02);  // 1.4 s: past the first wait of 1 s
    EXPECT_FALSE(r.caught());
    EXPECT_FALSE(r.eyes->activeSelf());
    EXPECT_TRUE(sounds.empty());
    EXPECT_NE(r.destination(), start);  // picked a wander point
    EXPECT_NEAR(r.ghost->timeLeft(), 5 - 0.4f, 0.03f);
    DLCAI::Alive = true;
    frames(1);
    EXPECT_TRUE(r.caught());
}

// ---- the refuge zone

TEST_F(GhostsTest, AnyColliderInTheRefugeZoneStopsTheExtraChapterGhosts) {
    struct Mover {
        const char* what;
        std::function<SceneObject&(GhostsTest&)> make;
    };
    const Mover movers[] = {
        {"a body", [](GhostsTest& t) -> SceneObject& { return t.ball(kOutside, "Crate"); }},
        {"a character controller",
         [](GhostsTest& t) -> SceneObject& {
             SceneObject& o = t.make("Player", kOutside);
             o.addComponent<shadeon::CharacterController>();
             return o;
         }},
        {"another ghost",
         [](GhostsTest& t) -> SceneObject& {
             SceneObject& o = t.make("OtherGhost", kOutside);
             o.addComponent<shadeon::CapsuleCollider>();
             o.addComponent<NavAgent>();
             return o;
         }},
    };
    for (const Mover& m : movers) {
        SCOPED_TRACE(m.what);
        Component& refuge = zone("duobi", kZone);
        Rig r = rig("DLCAI", {.target = {3, 0, 0}});
        SceneObject& mover = m.make(*this);
        startScripts();
        fixedSteps();
        EXPECT_TRUE(r.chasing());
        mover.transform().setPosition(kZone);
        fixedSteps();
        EXPECT_FALSE(DLCAI::Alive);
        EXPECT_FALSE(r.eyes->activeSelf());
        DLCAI::Alive = true;
        fixedSteps();  // staying clears it again in the next physics step
        EXPECT_FALSE(DLCAI::Alive);
        mover.transform().setPosition(kOutside);
        fixedSteps();
        EXPECT_TRUE(DLCAI::Alive);
        fixedSteps();
        EXPECT_TRUE(r.chasing());
        world.destroyNow(refuge.object());
        world.destroyNow(mover);
        clear();
    }
}

TEST_F(GhostsTest, OneColliderLeavingSetsAliveUntilTheNextStayOfAnother) {
    zone("duobi", {-10, 0, -10});
    // A step's notices come in the order the colliders were made: the stayer's stay, then the
    // leaver's leave.
    SceneObject& stayer = ball({-10.5f, 0, -10}, "Stayer");
    SceneObject& leaver = ball({-10, 0, -10}, "Leaver");
    Rig r = rig("DLCAI", {.target = {3, 0, 0}});
    fixedSteps(2);
    EXPECT_FALSE(DLCAI::Alive);
    EXPECT_FALSE(r.eyes->activeSelf());
    leaver.transform().setPosition({-10, 0, 10});
    fixedSteps();
    EXPECT_TRUE(DLCAI::Alive);
    EXPECT_TRUE(r.chasing());  // for the frame until the next physics step
    fixedSteps();
    EXPECT_FALSE(DLCAI::Alive);
    EXPECT_FALSE(r.eyes->activeSelf());
    stayer.transform().setPosition({-10, 0, 10});
    fixedSteps();
    EXPECT_TRUE(DLCAI::Alive);
}

TEST_F(GhostsTest, ANewExtraChapterGhostSetsAliveEvenWhileTheZoneIsOccupied) {
    zone("duobi", {-10, 0, -10});
    ball({-10, 0, -10});
    Rig first = rig("DLCAI", {.target = {3, 0, 0}});
    fixedSteps(2);
    EXPECT_FALSE(DLCAI::Alive);
    Rig second = rig("DLCAI", {.ghost = {0, 0, 3}, .target = {3, 0, 0}});
    startScripts();  // no physics step: the second ghost's start sets Alive for both
    EXPECT_TRUE(DLCAI::Alive);
    EXPECT_TRUE(first.chasing());
    EXPECT_TRUE(second.chasing());
    fixedSteps();
    EXPECT_FALSE(DLCAI::Alive);
}

TEST_F(GhostsTest, TheStaticStateResetClearsTheSharedAlive) {
    rig("DLCAI");
    startScripts();
    ASSERT_TRUE(DLCAI::Alive);
    shadeon::resetStaticState();
    EXPECT_FALSE(DLCAI::Alive);
}

// ---- steering over a navigation mesh

TEST_F(GhostsTest, AChasingGhostRunsAroundAWallAndCatchesThePlayer) {
    buildMesh({{{-2, 1.5f, 0}, {16, 3, 0.4f}}});  // a wall from x = -10 to 6 between them
    Rig r = rig("AI", {.ghost = {-3, 0, -2}, .player = {-3, 0, 2}, .respawn = {12, 0, 12}, .targetIsPlayer = true});
    r.agent->speed = 6;
    startScripts();
    float leftmost = 100;
    int n = 0;
    for (; n < 600 && !r.caught(); ++n) {
        frames(1);
        leftmost = std::min(leftmost, r.body->transform().position().x);
    }
    EXPECT_TRUE(r.caught()) << "after " << n << " frames";
    EXPECT_LT(leftmost, -10);  // round the nearer end of the wall, out of the chase radius on the way
    EXPECT_TRUE(r.die->activeSelf());
    EXPECT_GT(Vec3::distance(r.player->transform().position(), {-3, 0, 2}), 1);  // sent towards the respawn point
}

TEST_F(GhostsTest, AIthreeSteersToThePlayerInEveryFrameAndAPickHoldsOnlyForItsFrame) {
    // No mesh: the destination reads exactly as set.
    const Vec3 player{-15, 0, -15};
    Rig r = rig("AIthree", {.player = player});
    startScripts();
    bool picked = false;
    for (int i = 0; i < 400 && !picked; ++i) {
        const float before = r.ghost->timeLeft();
        frames(1);
        EXPECT_FALSE(r.eyes->activeSelf());
        picked = std::abs(r.ghost->timeLeft() - (before - world.time().frameTime())) > 1e-4f;
        if (!picked) {
            ASSERT_EQ(r.destination(), player) << "frame " << i;
        }
    }
    ASSERT_TRUE(picked);
    EXPECT_GE(r.destination().x, 0);  // the pick, for its own frame
    EXPECT_FALSE(r.anim->getBool("run"));
    frames(1);
    EXPECT_EQ(r.destination(), player);
}

TEST_F(GhostsTest, OnAMeshAIthreeClosesInWhileWanderingAndAIDoesNot) {
    buildMesh();
    const Vec3 player{-15, 0, -15};
    for (const char* kind : {"AIthree", "AI"}) {
        SCOPED_TRACE(kind);
        Rig r = rig(kind, {.player = player});
        r.agent->speed = 0.5f;  // stays out of the chase radius for the test
        startScripts();
        const Vec3 start = r.body->transform().position();
        frames(420);  // 7 s, past the first wander pick at 5 s
        EXPECT_FALSE(r.eyes->activeSelf());
        const float closedIn = Vec3::distance(start, player) - Vec3::distance(r.body->transform().position(), player);
        if (std::string(kind) == "AIthree") {
            EXPECT_GT(closedIn, 2.5f);
        } else {
            EXPECT_LT(closedIn, 0.5f);  // it wanders off towards its pick instead
        }
        clear();
    }
}

// ---- scene data

TEST_F(GhostsTest, AGhostFromSceneDataChasesScreamsAndCatches) {
    shadeon::registerAudioClasses();
    world.scenes().activateText(R"({"objects": [
        {"name": "Nav", "components": [{"type": "NavMeshSettings"}]},
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
        {"name": "Player", "tag": "3 GUI Objs", "position": [3, 0, 0]},
        {"name": "Respawn", "tag": "chongshengdian", "position": [-8, 0, -8]},
        {"name": "DeathView", "tag": "die", "active": true},
        {"name": "Lamp"}, {"name": "Eyes"},
        {"name": "Ghost", "components": [
            {"type": "NavAgent", "fields": {"speed": 2}}, {"type": "Animator"}, {"type": "AudioSource"},
            {"type": "AI", "fields": {"clips": ["a", "b", "c"], "audioSource": "Ghost", "zhujue": "Player",
                                      "aiziji": "Lamp", "eyes": "Eyes"}}]}]})");
    // Look-ups by name find active objects only: hold them.
    Ref<SceneObject> eyes = world.find("Eyes"), lamp = world.find("Lamp");
    ASSERT_TRUE(eyes && lamp);
    eyes->setActive(false);
    startScripts();
    EXPECT_TRUE(eyes->activeSelf());
    EXPECT_EQ(soundNames(), (std::vector<std::string>{"a", "b", "c"}));
    int n = 0;
    while (n < 300 && lamp->activeSelf()) {
        frames(1);
        ++n;
    }
    EXPECT_LT(n, 300);
    EXPECT_LT(world.find("Player")->transform().position().x, 3);  // on its way to the respawn point
    EXPECT_EQ(world.log().count(shadeon::LogLevel::Error), 0u);
}

// ---- missing parts

TEST_F(GhostsTest, AGhostWithNothingSetSkipsWhatIsMissing) {
    longFrames();
    for (const char* kind : kKinds) {
        SCOPED_TRACE(kind);
        // No animator, agent, source, clips, designer objects or tagged objects.
        SceneObject& bare = make("BareGhost");
        bare.addComponent(*shadeon::ClassRegistry::global().find(kind));
        startScripts();
        frames(5, 25);
        // Target found but nothing else: the catch and the scream skip what is missing.
        Rig r = rig(kind, {.target = {0.5f, 0, 0}});
        r.ghost->zhujue.reset();
        r.ghost->eyes.reset();
        r.ghost->audioSource.reset();
        if (auto* chapter = dynamic_cast<ChapterGhost*>(r.ghost)) chapter->cam2.reset();
        world.destroyNow(*r.respawn);
        startScripts();
        frames(3);
        EXPECT_TRUE(r.caught());
        EXPECT_EQ(world.log().count(shadeon::LogLevel::Error), 0u);
        clear();
    }
}

}  // namespace
}  // namespace horrortest
