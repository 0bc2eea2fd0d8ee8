// Guns: the fire rate, the magazine and the reserve through fire and reload, showing, hiding
// and switching, the switch button's rate limit, and the generic-gun interface.
#include <string>
#include <vector>

#include "WeaponFixture.h"
#include "player/FPS_Events.h"
#include "player/M_GenericAgent.h"
#include "ui/UiText.h"
#include "weapons/Btn_SwitchWeapon.h"
#include "weapons/FPS_Weapons.h"
#include "weapons/Gun_Regular.h"
#include "weapons/M_RegularGun.h"
#include "weapons/O_WeaponControls.h"

namespace weapontest {
namespace {

// Clip lengths in seconds. At 60 frames per second they are 30, 18 and 60 frames, which the waits
// below use, often with a margin of two frames.
constexpr float kShow = 0.5f, kHide = 0.3f, kReload = 1.0f;

// Game times of the shots, heard on the kit hub.
struct ShotLog {
    World* world = nullptr;
    std::vector<double> times;
    void shot() { times.push_back(world->time().gameTime()); }
};

class GunTest : public WeaponWorldTest {
protected:
    // A hidden gun with show, hide and reload clips, a bullet from the view point and a counter.
    Gun_Regular& gun(const std::string& name, int index, int inMag, int reserve) {
        SceneObject& o = world.createObject(name);
        // The object is off while its components are filled in, so the gun is already complete
        // when setActive(true) first brings it to life.
        o.setActive(false);
        Animation& anim = o.addComponent<Animation>();
        Gun_Regular& g = o.addComponent<Gun_Regular>();
        g.weaponFPSObj.name = name;
        g.weaponFPSObj.index = index;
        for (auto [action, length] : {std::pair{"MoveIn", kShow}, {"MoveOut", kHide}, {"Reload", kReload}}) {
            O_AnimationObj::AnimationBasedOnName e;
            e.name = action;
            e.animationComp = &anim;
            e.clip = clip(name + action, length);
            g.weaponAnimObj.animationsBasedOnName.push_back(e);
        }
        g.weaponInfo.bullet = &bullet->transform();
        g.weaponInfo.camObj = &view.transform();
        g.weaponInfo.ammoCountTxt = &text;
        g.weaponInfo.bulletCounter = inMag;
        g.weaponInfo.bulletsTotal = reserve;
        // Created now (it hides itself) like a gun of a scene.
        o.setActive(true);
        EXPECT_FALSE(o.activeSelf());
        return g;
    }

    void SetUp() override {
        WeaponWorldTest::SetUp();
        bullet = &bulletTemplate();
        shots.world = &world;
        // Has to follow the base SetUp, whose reset clears static state. The tests that reset
        // again inside a loop add this listener again for the same reason.
        FPS_Events::OnWeaponFire.add(&shots, &ShotLog::shot);
    }

    // Runs frames until the gun can fire (its show ended), at most two seconds.
    void untilReady(Gun_Regular& g, double fps = 60) {
        for (int i = 0; i < 2 * fps && !g.canFire(); ++i) frames(1, fps);
        // A failed ASSERT returns from this helper alone, and the calling test goes on with a gun
        // that is not ready.
        ASSERT_TRUE(g.canFire());
    }

    M_RegularBullet* bullet = nullptr;
    SceneObject& view = world.createObject("View");
    UiText& text = world.createObject("Ammo").addComponent<UiText>();
    ShotLog shots;
};

TEST_F(GunTest, ShotsAreNeverCloserThanTheFireRateAtAnyFrameRate) {
    for (double fps : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        resetStaticState();
        shots.times.clear();
        FPS_Events::OnWeaponFire.add(&shots, &ShotLog::shot);
        // At 0.2 s per shot, 3 s use about 15 of the 1000 rounds, so no reload interrupts the
        // series.
        Gun_Regular& g = gun("Rifle" + std::to_string(int(fps)), 0, 1000, 0);
        FPS_Weapons::ForceSwitchWeapon(0);
        untilReady(g, fps);
        const int frameCount = static_cast<int>(3 * fps);
        for (int i = 0; i < frameCount; ++i) {
            g.InputFire();
            frames(1, fps);
        }
        ASSERT_GE(shots.times.size(), 2u);
        for (std::size_t i = 1; i < shots.times.size(); ++i) {
            const double gap = shots.times[i] - shots.times[i - 1];
            // A shot falls on the first frame at which 0.2 s have passed. At 144 frames per second
            // that is 28.8 frames, so 29, a gap of about 0.2014 s. The small tolerance absorbs
            // rounding in the summed times.
            EXPECT_GT(gap, 0.2 - 1e-6) << "shot " << i;
            EXPECT_LT(gap, 0.2 + 1.0 / fps + 1e-6) << "shot " << i;  // and at most a frame late
        }
        EXPECT_EQ(g.weaponInfo.bulletCounter, 1000 - static_cast<int>(shots.times.size()));
        world.destroyNow(g.object());
    }
}

struct MagazineCase {
    const char* what;
    int inMag, reserve;
    int shotsFirst;           // shots the first call chain makes
    std::string afterShot;    // counter text after those shots ("" none shown)
    bool reloads;             // the next call starts a reload
    std::string afterReload;  // text once the reload is done
};

// A reload moves at most 65 rounds from the reserve: 350 - 65 = 285 in the first case, while a
// reserve of 30 gives 30 and ends at 0. With both counts at 0 no reload starts and the gun stays
// ready.
TEST_F(GunTest, MagazineAndReserveThroughFireAndReload) {
    const std::vector<MagazineCase> cases{
        {"last round", 1, 350, 1, "0/350", true, "65/285"},
        {"short reserve", 0, 30, 0, "0/30", true, "30/0"},
        {"nothing left", 0, 0, 0, "0/0", false, "0/0"},
    };
    for (const MagazineCase& c : cases) {
        SCOPED_TRACE(c.what);
        resetStaticState();
        shots.times.clear();
        FPS_Events::OnWeaponFire.add(&shots, &ShotLog::shot);
        Gun_Regular& g = gun(std::string("Gun ") + c.what, 0, c.inMag, c.reserve);
        FPS_Weapons::ForceSwitchWeapon(0);
        EXPECT_EQ(text.text(), std::to_string(c.inMag) + "/" + std::to_string(c.reserve));  // shown at once
        untilReady(g);
        frames(15);  // past the fire rate
        // With an empty magazine and some reserve this call already starts the reload; no shot is
        // counted and the text keeps 0/30 until the reload ends.
        g.InputFire();
        EXPECT_EQ(static_cast<int>(shots.times.size()), c.shotsFirst);
        EXPECT_EQ(text.text(), c.afterShot);
        frames(15);
        // In the first case this call finds the magazine empty and starts the reload. In the
        // second the 1 s reload is just 0.25 s in, so the call changes nothing and canFire() is
        // still false.
        g.InputFire();
        EXPECT_EQ(!g.canFire(), c.reloads);
        EXPECT_EQ(static_cast<int>(shots.times.size()), c.shotsFirst);  // a reload is not a shot
        frames(static_cast<int>(kReload * 60) + 2);
        EXPECT_TRUE(g.canFire());
        EXPECT_EQ(text.text(), c.afterReload);
        world.destroyNow(g.object());
    }
}

TEST_F(GunTest, FireDuringTheShowDoesNothingAndStartsNoReload) {
    Gun_Regular& g = gun("Pistol", 0, 0, 100);
    FPS_Weapons::ForceSwitchWeapon(0);
    frames(20);  // past the rate, inside the 0.5 s show
    EXPECT_TRUE(g.object().activeSelf());
    EXPECT_FALSE(g.canFire());
    g.InputFire();
    // After 20 + 30 frames, 0.83 s, the show is over. A reload begun at 0.33 s would run to 1.33 s
    // and keep canFire() false here.
    frames(int(kShow * 60));
    EXPECT_TRUE(g.canFire());  // the show ended normally: no reload was started
    EXPECT_EQ(g.weaponInfo.bulletCounter, 0);
    EXPECT_EQ(g.weaponInfo.bulletsTotal, 100);
}

TEST_F(GunTest, SwitchingMidReloadCancelsItAndKeepsTheCounts) {
    Gun_Regular& a = gun("A", 0, 0, 100);
    Gun_Regular& b = gun("B", 1, 10, 10);
    FPS_Weapons::ForceSwitchWeapon(0);
    untilReady(a);
    frames(15);
    a.InputFire();  // empty: reload
    EXPECT_FALSE(a.canFire());
    frames(10);
    FPS_Weapons::SwitchWeapon();
    frames(int(kHide * 60) + 2);
    EXPECT_FALSE(a.object().activeSelf());
    EXPECT_TRUE(b.object().activeSelf());
    // By the end of this wait 10 + 20 + 60 frames, 1.5 s, have passed since the reload began, so a
    // reload still running unseen would have changed the counts.
    frames(int(kReload * 60));  // long past the reload's end
    EXPECT_EQ(a.weaponInfo.bulletCounter, 0);
    EXPECT_EQ(a.weaponInfo.bulletsTotal, 100);
    untilReady(b);
    EXPECT_EQ(text.text(), "10/10");

    FPS_Weapons::SwitchWeapon();
    frames(int(kHide * 60) + 2);
    untilReady(a);
    frames(15);
    // The cancelled reload is not resumed: A is still empty, so a new one starts and takes 65 of
    // the 100, leaving 35.
    a.InputFire();
    frames(int(kReload * 60) + 2);
    EXPECT_EQ(text.text(), "65/35");
}

TEST_F(GunTest, TheWeaponListHidesTheCurrentAndShowsTheNextWhenTheHideEnds) {
    Gun_Regular& a = gun("A", 0, 5, 0);
    Gun_Regular& b = gun("B", 1, 5, 0);
    Gun_Regular& c = gun("C", 2, 5, 0);
    ASSERT_EQ(FPS_Weapons::GetWeaponList().size(), 3u);
    FPS_Weapons::ForceSwitchWeapon(2);
    EXPECT_TRUE(c.object().activeSelf());
    FPS_Weapons::SwitchWeapon();
    // The current weapon changes at the call, wrapping from index 2 to 0, but the objects swap
    // later: C is still visible after 16 frames and gone after 20, around the 18 frames of the
    // hide.
    EXPECT_EQ(FPS_Weapons::GetCurrentWeapon(), &a.weaponFPSObj);
    frames(int(kHide * 60) - 2);
    EXPECT_TRUE(c.object().activeSelf());
    EXPECT_FALSE(a.object().activeSelf());
    frames(4);
    EXPECT_FALSE(c.object().activeSelf());
    EXPECT_TRUE(a.object().activeSelf());
    EXPECT_FALSE(b.object().activeSelf());

    // By number: B.
    FPS_Weapons::SwitchWeapon(1);
    frames(int(kHide * 60) + 2);
    EXPECT_TRUE(b.object().activeSelf());
    EXPECT_FALSE(a.object().activeSelf());
    // A gun that goes leaves the list.
    world.destroyNow(c.object());
    EXPECT_EQ(FPS_Weapons::GetWeaponList().size(), 2u);
    EXPECT_EQ(FPS_Weapons::GetCurrentWeapon(), &b.weaponFPSObj);
}

TEST_F(GunTest, ASingleWeaponSwitchedToItselfEndsUpShown) {
    Gun_Regular& a = gun("Only", 0, 5, 0);
    FPS_Weapons::ForceSwitchWeapon(0);
    untilReady(a);
    // With one gun the next weapon wraps back to the same one, so it plays its hide and must then
    // be shown again rather than stay off.
    FPS_Weapons::SwitchWeapon();
    frames(int(kHide * 60) + 2);
    EXPECT_TRUE(a.object().activeSelf());
    untilReady(a);
}

TEST_F(GunTest, TheSwitchButtonSwitchesAtMostOncePerInterval) {
    gun("A", 0, 5, 0);
    gun("B", 1, 5, 0);
    gun("C", 2, 5, 0);
    Btn_SwitchWeapon::SwitchWeaponBtn btn;
    // The time is passed in, so no frames are needed. The call at 10.5 comes 0.5 s after the
    // accepted one and is dropped; 11.1 and 12.2 are each 1.1 s after the last accepted call and
    // go through.
    btn.SwitchWeapon(10.0);
    EXPECT_EQ(FPS_Weapons::currentWeaponIndex(), 1);
    EXPECT_EQ(btn.WeaponIndex(), 1);
    btn.SwitchWeapon(10.5);
    EXPECT_EQ(FPS_Weapons::currentWeaponIndex(), 1);
    btn.SwitchWeapon(11.1);
    EXPECT_EQ(FPS_Weapons::currentWeaponIndex(), 2);
    btn.SwitchWeapon(12.2, 0);
    EXPECT_EQ(FPS_Weapons::currentWeaponIndex(), 0);
    EXPECT_EQ(btn.WeaponIndex(), 0);
}

// A generic gun that counts its switch-ins.
class CountingGun : public M_RegularGun {
public:
    int switchedIn = 0;
    // Does not call the base, so a switch-in is just counted.
    void SwitchInWeapon() override { ++switchedIn; }
    static void describe(ClassBuilder<CountingGun>& c) { c.name("WeaponTestCountingGun").base<M_RegularGun>(); }
};

class Holder : public Behaviour {
public:
    static void describe(ClassBuilder<Holder>& c) { c.name("WeaponTestHolder").base<Behaviour>(); }
};

TEST_F(GunTest, WeaponControlsSwitchThroughTheGenericGuns) {
    SceneObject& agent = world.createObject("Agent");
    agent.addComponent<M_GenericAgent>();
    std::vector<CountingGun*> guns;
    for (const char* name : {"G0", "G1", "G2"}) {
        SceneObject& o = world.createObject(name, &agent.transform());
        CountingGun& g = o.addComponent<CountingGun>();
        // The switch-in comes when the outgoing gun's 0.25 s clip ends, 15 frames at 60 per
        // second: not yet after 10 frames, done after 17.
        g.weaponAnimationObj.w_MoveOut = clip(std::string(name) + "Out", 0.25f);
        guns.push_back(&g);
    }
    O_GeneralInfo info(agent.addComponent<Holder>());
    O_WeaponControls controls;
    controls.Init(info);
    ASSERT_EQ(controls.guns.size(), 3u);
    EXPECT_EQ(controls.currentGun.get(), guns[0]);

    // Out of range: the number stays, the current gun still switches out and back in.
    EXPECT_EQ(controls.SwitchWeapon(5), 0);
    frames(10);
    EXPECT_EQ(guns[0]->switchedIn, 0);
    frames(7);
    EXPECT_EQ(guns[0]->switchedIn, 1);

    EXPECT_EQ(controls.SwitchWeapon(), 1);
    frames(17);
    EXPECT_EQ(controls.currentGun.get(), guns[1]);
    EXPECT_EQ(guns[1]->switchedIn, 1);
    controls.SwitchWeapon(2);
    frames(17);
    EXPECT_EQ(controls.SwitchWeapon(), 0);  // wraps
}

TEST_F(GunTest, TheGenericGunTakesAShotTimeOnlyAfterItsRate) {
    SceneObject& o = world.createObject("Generic");
    M_RegularGun& g = o.addComponent<M_RegularGun>();
    struct Heard {
        int fired = 0;
        std::vector<Vec3> moves;
        void fire() { ++fired; }
        void move(Vec3 v) { moves.push_back(v); }
    } heard;
    g.OnFireWeapon.add(&heard, &Heard::fire);
    g.OnInputVectorMove.add(&heard, &Heard::move);
    frames(15);  // 0.25 s
    g.FireWeapon();
    const float first = g.weaponInfo.fireCounter;
    EXPECT_GT(first, 0.2f);
    frames(6);
    // This is 0.1 s after the first shot, so the stored time must stay. The next call comes after
    // 13 frames, about 0.217 s, and replaces it.
    g.FireWeapon();
    EXPECT_EQ(g.weaponInfo.fireCounter, first);
    frames(7);
    g.FireWeapon();
    EXPECT_GT(g.weaponInfo.fireCounter, first);
    g.EventFireWeapon();
    g.InputVectorMove({1, 0, 0});
    // FireWeapon ran three times and yet one event was heard: raising OnFireWeapon is the job of
    // EventFireWeapon.
    EXPECT_EQ(heard.fired, 1);
    EXPECT_EQ(heard.moves.size(), 1u);
}

}  // namespace
}  // namespace weapontest
