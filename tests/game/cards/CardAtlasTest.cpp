// Atlas shapes, the card stock's corrections and problems, and the atlas description check.
#include "CardFixture.h"
#include "cards/AtlasDesc.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/World.h"

using namespace shadeon::game;

namespace cardtest {
namespace {

using CardAtlasTest = CardWorldTest;

// Checks the texture corners of a shape, the search for a shape by id, and two kinds of Validate:
// the stock corrects its own values and logs what it can't correct, while the description returns
// its problem as text. The fixture supplies the world, the atlas and a stock with paper and back
// already named. The table-driven tests run their rows on that one stock, and Validate writes into
// it, so a row has to set again whatever the row before may have changed.
TEST_F(CardAtlasTest, ShapeCornersReadTheRectangleClockwiseFromTopLeft) {
    const CardShape s{"x", "t", {0.1f, 0.2f}, {0.3f, 0.4f}};
    // The top edge is the larger v, so the top-left corner pairs the minimum u, 0.1, with the
    // maximum v, 0.4.
    EXPECT_EQ(s.UV0(), Vec2(0.1f, 0.4f));
    EXPECT_EQ(s.UV1(), Vec2(0.3f, 0.4f));
    EXPECT_EQ(s.UV2(), Vec2(0.3f, 0.2f));
    EXPECT_EQ(s.UV3(), Vec2(0.1f, 0.2f));
}

TEST_F(CardAtlasTest, FindByIdTakesTheFirstExactMatch) {
    CardAtlas& a = world.createObject("A").addComponent<CardAtlas>();
    a.ShapeList = {{"Heart", "first", {}, {1, 1}}, {"heart", "lower", {}, {1, 1}}, {"Heart", "second", {}, {1, 1}}};
    ASSERT_NE(a.FindById("Heart"), nullptr);
    EXPECT_EQ(a.FindById("Heart")->Image, "first");
    EXPECT_EQ(a.FindById("heart")->Image, "lower");
    EXPECT_EQ(a.FindById(""), nullptr);
    EXPECT_EQ(a.FindById("Spade"), nullptr);
    a.ShapeList.push_back({"", "unnamed", {}, {1, 1}});
    EXPECT_EQ(a.FindById(""), nullptr);  // an empty id never matches, even a shape without one
}

TEST_F(CardAtlasTest, ValidateClampsTheStock) {
    struct Case {
        Vec2 size;
        float corner;
        int smooth;
        Vec2 wantSize;
        float wantCorner;
        int wantSmooth;
    };
    // In the second row 1 % of the larger side 3 is 0.03, so a corner of 0.02 keeps its size but
    // loses its smoothing. In the last row the size must be raised first: a quarter of 0.01 is
    // 0.0025, still above 1 % of 0.01, so Smooth stays 2.
    const Case cases[] = {
        {{2, 3}, 1, 2, {2, 3}, 0.5f, 2},         // a quarter of the smaller side
        {{2, 3}, 0.02f, 2, {2, 3}, 0.02f, 0},    // below 1 % of the larger side: square corners
        {{2, 3}, 0.25f, -4, {2, 3}, 0.25f, 0},   // negative smoothing
        {{0, -1}, 1, 2, {0.01f, 0.01f}, 0.0025f, 2},  // the smallest card; a quarter of it keeps the corners
    };
    for (const Case& c : cases) {
        stock->Size = c.size;
        stock->CornerSize = c.corner;
        stock->Smooth = c.smooth;
        stock->Validate();
        EXPECT_EQ(stock->Size, c.wantSize) << c.size.x << "x" << c.size.y;
        EXPECT_FLOAT_EQ(stock->CornerSize, c.wantCorner) << c.corner;
        EXPECT_EQ(stock->Smooth, c.wantSmooth) << c.corner;
    }
}

TEST_F(CardAtlasTest, ValidateLogsAMissingPaperOrBackAndGoesOn) {
    struct Case {
        std::string paper, back;
        bool twoSided;
        bool paperError, backError;
    };
    const Case cases[] = {
        {"Paper", "Back", true, false, false},
        {"", "Back", true, true, false},
        {"Paper", "", true, false, true},
        {"", "", true, true, true},
        {"Paper", "", false, false, false},  // one-sided: no back needed
    };
    for (const Case& c : cases) {
        world.log().clear();
        stock->Paper = c.paper;
        stock->Back = c.back;
        stock->TwoSided = c.twoSided;
        // Validate lowers this value, so it is set too large again for each row; 0.625 is a
        // quarter of the smaller side, 2.5.
        stock->CornerSize = 2;
        stock->Validate();
        EXPECT_EQ(world.log().contains("Paper must be set to a valid shape from your atlas.", shadeon::LogLevel::Error), c.paperError);
        EXPECT_EQ(world.log().contains("Back must be set to a valid shape from your atlas.", shadeon::LogLevel::Error), c.backError);
        EXPECT_FLOAT_EQ(stock->CornerSize, 0.625f);  // the corrections still happen
    }
}

TEST_F(CardAtlasTest, AtlasDescNamesItsFirstProblem) {
    AtlasDesc& d = world.createObject("Desc").addComponent<AtlasDesc>();
    EXPECT_EQ(d.Validate(), "Atlas property is not set.");
    d.List.push_back({"Heart", "heart.png", 2});
    // The missing atlas is reported with the list empty or filled, so it takes precedence over the
    // empty list.
    EXPECT_EQ(d.Validate(), "Atlas property is not set.");
    d.Atlas = atlas;
    EXPECT_EQ(d.Validate(), std::nullopt);
    d.List.clear();
    EXPECT_EQ(d.Validate(), "List of shapes is empty.");
}

}  // namespace
}  // namespace cardtest
