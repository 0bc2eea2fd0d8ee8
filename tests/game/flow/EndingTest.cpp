#include <string>

#include "FlowFixture.h"
#include "core/Ref.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/World.h"
#include "flow/endzhong.h"
#include "ui/UiRawImage.h"

using namespace shadeon::game;

namespace flowtest {
namespace {

using namespace shadeon;

TEST_F(FlowTest, EndingSequenceOverItsTwentyEightSeconds) {
    ASSERT_TRUE(world.scenes().loadSceneNow("ENDING"));
    SceneObject* sheng = world.find("Canvas/Sheng");
    SceneObject* end = world.find("Canvas/End");
    SceneObject* ca = world.find("Cameras/CA");
    ASSERT_TRUE(sheng == nullptr && end == nullptr && ca);  // both texts start inactive
    ASSERT_NE(world.findComponent<endzhong>(), nullptr);
    Ref<SceneObject> shengRef(world.findComponent<endzhong>()->sheng);
    Ref<SceneObject> endRef(world.findComponent<endzhong>()->end);
    ASSERT_TRUE(shengRef && endRef);
    int shengOnAt = -1, endOnAt = -1;
    for (int frame = 1; frame <= 300; ++frame) {  // 30 s at 10 frames per second
        if (frame == 50) ca->setActive(true);       // undone in the next frame
        world.step(0.1);
        if (frame == 50) {
            EXPECT_FALSE(ca->activeSelf());
        }
        if (shengOnAt < 0 && shengRef->activeSelf()) shengOnAt = frame;
        if (endOnAt < 0 && endRef->activeSelf()) endOnAt = frame;
    }
    EXPECT_FALSE(ca->activeSelf());
    EXPECT_NEAR(shengOnAt, 231, 1);  // 23 s
    EXPECT_NEAR(endOnAt, 281, 1);    // 28 s
    EXPECT_TRUE(endRef->activeSelf());
}

TEST_F(FlowTest, EndingStandsStillWhilePausedAndVideoKeepsTheDesignerPicture) {
    ASSERT_TRUE(world.scenes().loadSceneNow("ENDING"));
    UiRawImage* image = world.findComponent<UiRawImage>();
    ASSERT_NE(image, nullptr);
    // The picture shown, so that losing it fails here rather than crashing the suite.
    auto shown = [image] { return image->picture() ? image->picture()->name : std::string("(no picture)"); };
    EXPECT_EQ(shown(), "ending-still");
    frames(1);  // the player prepares in its first frame
    EXPECT_EQ(shown(), "ending-still");
    frames(1);
    EXPECT_EQ(shown(), "ending#0");
    world.time().setScale(0);
    const endzhong* ending = world.findComponent<endzhong>();
    ASSERT_NE(ending, nullptr);
    const float left = ending->secondsLeft();
    frames(30);
    EXPECT_FLOAT_EQ(ending->secondsLeft(), left);
    EXPECT_NE(shown(), "ending#0");  // video plays on unscaled time
    EXPECT_NE(shown(), "(no picture)");
}

}  // namespace
}  // namespace flowtest
