// The card mesh built from its definition: pieces, counts, sub-meshes and materials, colours,
// the back, the logged problems and the flight.
#include <cmath>

#include "CardFixture.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "core/World.h"
#include "render/Mesh.h"

using namespace shadeon::game;

namespace cardtest {
namespace {

using shadeon::Color;
using shadeon::Mesh;

// Builds cards from definitions and reads back the vertices, triangles, colours and materials. A
// sub-mesh gathers the pieces of one texture and shares its index with the renderer's material, in
// the order in which the textures are first used, paper first. The fixture's card() builds at
// once, so a test has to change the stock before it calls it. Other tests call the piece builders
// directly on a bare SubMesh, and the last one runs a flight frame by frame.
class CardMeshTest : public CardWorldTest {
protected:
    // Triangles facing the viewer in front of the card (-z) and behind it (+z).
    static std::pair<int, int> facing(const Mesh& m) {
        int front = 0, back = 0;
        for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
            const Vec3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]], c = m.vertices[m.triangles[t + 2]];
            // The viewer looks along +z, so a triangle that is clockwise for the viewer has a
            // negative z here: (0,0), (0,1), (1,0) gives -1.
            const float z = Vec3::cross(b - a, c - a).z;
            // A triangle without area adds to neither count, so the two counts fall short of the
            // total if one slips in.
            front += z < 0;
            back += z > 0;
        }
        return {front, back};
    }
    // The vertices of sub-mesh k's triangles, each once.
    static std::vector<int> verticesOf(const Mesh& m, int k) {
        const shadeon::SubMeshRange r = m.subMesh(k);
        std::vector<int> out(m.triangles.begin() + r.first, m.triangles.begin() + r.first + r.count);
        // std::unique removes only neighbouring duplicates, so the indices must be sorted first.
        // Sorting also puts the pieces in the order they were built, four vertices to a quad,
        // which lets the tests address them by position.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
};

TEST_F(CardMeshTest, CountsPerCardKind) {
    // Smooth 2: the front paper has 5 quads and 4 fans of 5 vertices (40 v, 22 t); the back has
    // 4 quads, 2 five-point fans and 4 corner fans (46 v, 26 t). Indices and small symbols 8 v,
    // 4 t each; a pip 4 v, 2 t; a half picture twice 8 v, 4 t.
    struct Case {
        const char* name;
        CardDef def;
        int smooth;
        bool twoSided;
        int vertices, triangles, subMeshes, front, back;
    };
    // The first terms are the paper and the back, 40 + 46 = 86 vertices and 22 + 26 = 48
    // triangles. A corner fan has Smooth + 3 vertices and Smooth + 1 triangles. With Smooth 0 the
    // front is a single quad and the back has 16 + 10 + 12 = 38 vertices; with Smooth 3 the front
    // has 20 + 4 * 6 = 44.
    const Case cases[] = {
        {"ace of hearts", def("A", "Heart", 1), 2, true, 86 + 12 + 8, 48 + 6 + 4, 3, 22 + 10, 26},
        {"ten of spades", def("10", "Spade", 10), 2, true, 86 + 48 + 8, 48 + 24 + 4, 3, 22 + 28, 26},
        {"king of clubs", def("K", "Club", 0, "C-King"), 2, true, 86 + 8 + 8 + 8, 48 + 12, 4, 22 + 12, 26},
        {"ace, square corners", def("A", "Heart", 1), 0, true, 4 + 38 + 20, 2 + 18 + 10, 3, 2 + 10, 18},
        {"five, one-sided", def("5", "Diamond", 5), 3, false, 44 + 20 + 16, 26 + 10 + 8, 3, 26 + 18, 0},
    };
    for (const Case& c : cases) {
        // The stock is shared by the rows, and the build reads it, so both values are set before
        // the card is made.
        stock->Smooth = c.smooth;
        stock->TwoSided = c.twoSided;
        const Mesh& m = meshOf(card(c.def));
        EXPECT_EQ(m.problem(), "") << c.name;
        EXPECT_EQ(static_cast<int>(m.vertices.size()), c.vertices) << c.name;
        EXPECT_EQ(static_cast<int>(m.triangles.size()) / 3, c.triangles) << c.name;
        EXPECT_EQ(m.subMeshCount(), c.subMeshes) << c.name;
        EXPECT_EQ(m.uv.size(), m.vertices.size()) << c.name;
        EXPECT_EQ(m.colors.size(), m.vertices.size()) << c.name;
        EXPECT_EQ(m.normals.size(), m.vertices.size()) << c.name;
        EXPECT_EQ(facing(m), std::make_pair(c.front, c.back)) << c.name;  // and none degenerate
    }
}

TEST_F(CardMeshTest, BoundsAreTheCardWithItsPiecesJustInFront) {
    stock->Size = {2.5f, 3.5f};
    const Mesh& m = meshOf(card(def("7", "Club", 7)));
    const shadeon::Bounds b = m.bounds();
    // The card is centred on its origin with the paper at z = 0. Pips, indices and small symbols
    // lie 0.01 nearer to the viewer, who is on the -z side.
    EXPECT_EQ(b.min(), Vec3(-1.25f, -1.75f, -0.01f));
    EXPECT_EQ(b.max(), Vec3(1.25f, 1.75f, 0));
}

TEST_F(CardMeshTest, AceOfHeartsHasOneLargeRedPipAndRedIndices) {
    const Card& c = card(def("A", "Heart", 1));
    const Mesh& m = meshOf(c);
    // Sub-meshes in creation order: paper, suit symbols, indices.
    const auto& materials = c.object().getComponent<shadeon::MeshRenderer>()->sharedMaterials();
    ASSERT_EQ(materials.size(), 3u);
    EXPECT_EQ(materials[0]->mainTexture, "paper");
    EXPECT_EQ(materials[1]->mainTexture, "suits");
    EXPECT_EQ(materials[2]->mainTexture, "indices");
    EXPECT_EQ(materials[1]->shaderName, "Unlit");
    const std::vector<int> symbols = verticesOf(m, 1);
    // Four vertices for the pip and four for each of the two small symbols.
    ASSERT_EQ(symbols.size(), 12u);
    // The pip first: white, half-size 0.625, centred.
    const int pip = symbols[0];
    EXPECT_EQ(m.vertices[pip], Vec3(-0.625f, 0.625f, -0.01f));
    EXPECT_EQ(m.vertices[pip + 2], Vec3(0.625f, -0.625f, -0.01f));
    EXPECT_EQ(m.colors[pip], Color::white());
    EXPECT_EQ(m.uv[pip], Vec2(0, 1));  // the heart's top-left corner
    for (int k = 4; k < 12; ++k) EXPECT_EQ(m.colors[symbols[k]], Color::red());  // small symbols
    for (int v : verticesOf(m, 2)) EXPECT_EQ(m.colors[v], Color::red());       // indices
    // The top index sits at the top-left inside the border.
    const int index = verticesOf(m, 2)[0];
    // The index is centred halfway between 0.175 and 0.25 from the left edge, at -1.0375, and 0.25
    // below the top, at 1.5. With a half-size of 0.175 its top-left corner is (-1.2125, 1.675).
    const float x = -1.25f + (0.175f + 0.25f) * 0.5f, y = 1.75f - 0.25f;
    EXPECT_EQ(m.vertices[index], Vec3(x - 0.175f, y + 0.175f, -0.01f));
}

TEST_F(CardMeshTest, TenOfSpadesPipsFollowThePatternTable) {
    const Mesh& m = meshOf(card(def("10", "Spade", 10)));
    const std::vector<int> symbols = verticesOf(m, 1);
    ASSERT_EQ(symbols.size(), 48u);
    // Half the inner area: the card's half-size 1.25 by 1.75 less a border of 0.25 on each side.
    const float bx = 1.0f, by = 1.5f;
    const int used[] = {0, 2, 3, 5, 9, 11, 12, 14, 15, 16};
    for (int n = 0; n < 10; ++n) {
        const Vec2 p = Card::patternPos[used[n]];
        // Pattern positions are fractions measured from the top left, with y downwards: (0, 0)
        // becomes (-1, 1.5) and (1, 1) becomes (1, -1.5).
        const Vec3 centre{-bx + 2 * bx * p.x, by - 2 * by * p.y, -0.01f};
        EXPECT_EQ(m.vertices[symbols[4 * n]], centre + Vec3(-0.25f, 0.25f, 0)) << "pip " << n;
    }
    for (int v : verticesOf(m, 2)) EXPECT_EQ(m.colors[v], Color::black());
    EXPECT_EQ(Card::GetSymbolColor("Diamond"), Color::red());
    // Symbol names are case-sensitive, so "heart" isn't taken as a red suit and gets black.
    EXPECT_EQ(Card::GetSymbolColor("heart"), Color::black());
}

TEST_F(CardMeshTest, PatternMasksNameTheirPositions) {
    const int counts[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int p = 0; p < 11; ++p) {
        int bits = 0;
        // Bit i of a mask switches on position i of patternPos, so the number of set bits must
        // equal the pattern value; 0 draws no pips.
        for (int i = 0; i < 17; ++i) bits += (Card::patternBits[p] >> i) & 1;
        EXPECT_EQ(bits, counts[p]) << p;
    }
}

TEST_F(CardMeshTest, KingShowsItsPictureTwiceTheLowerTurned) {
    const Mesh& m = meshOf(card(def("K", "Club", 0, "C-King")));
    // The picture is built before the small symbols, so here sub-mesh 1 is the court texture and
    // not the suits.
    const std::vector<int> picture = verticesOf(m, 1);
    ASSERT_EQ(picture.size(), 8u);
    const CardShape& king = *atlas->FindById("C-King");
    // Upper half upright: TL, TR, MR, ML with UV0..UV3; lower half ML, MR, BR, BL with UV2, UV3, UV0, UV1.
    const Vec2 upper[4] = {king.UV0(), king.UV1(), king.UV2(), king.UV3()};
    const Vec2 lower[4] = {king.UV2(), king.UV3(), king.UV0(), king.UV1()};
    // Each half shows the whole shape. The lower one starts at the opposite corner, UV2 instead of
    // UV0, which turns the picture by 180 degrees.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(m.uv[picture[k]], upper[k]) << k;
        EXPECT_EQ(m.uv[picture[4 + k]], lower[k]) << k;
    }
    EXPECT_EQ(m.vertices[picture[0]], Vec3(-1, 1.5f, -0.01f));
    EXPECT_EQ(m.vertices[picture[4]], Vec3(-1, 0, -0.01f));
}

TEST_F(CardMeshTest, FullPictureFillsTheInnerAreaOnThePaper) {
    CardDef d = def("Q", "Heart", 0, "H-Queen");
    d.FullImage = true;
    const Mesh& m = meshOf(card(d));
    const std::vector<int> picture = verticesOf(m, 1);
    ASSERT_EQ(picture.size(), 4u);
    // A full picture is one quad at the paper's own depth, z = 0, unlike the half pictures at
    // -0.01.
    EXPECT_EQ(m.vertices[picture[0]], Vec3(-1, 1.5f, 0));
    EXPECT_EQ(m.vertices[picture[2]], Vec3(1, -1.5f, 0));
}

TEST_F(CardMeshTest, CornerFanFollowsTheQuarterCircle) {
    stock->Smooth = 3;
    Card::SubMesh data;
    const CardShape& paper = *atlas->FindById("Paper");
    Card& c = world.createObject("C").addComponent<Card>();
    // The card is never built here; it needs a definition because the corner takes its smoothing
    // from the stock.
    c.Definition = def("A", "Heart", 1);
    c.BuildCorner3(data, paper, {0, 0, 0}, {-1, 0, 0}, {0, 1, 0});
    ASSERT_EQ(data.VertexList.size(), 6u);
    // Vertex 0 is the centre, 1 and 2 are the ends of the arc, and 3 to 5 are the points between
    // them. The fan therefore runs 1, 3, 4, 5, 2.
    const std::vector<int> want = {0, 1, 3, 0, 3, 4, 0, 4, 5, 0, 5, 2};
    EXPECT_EQ(data.IndexList, want);
    // Three points between the ends divide the quarter circle into four steps of 22.5 degrees,
    // which puts the first point at about (-0.924, 0.383).
    const float a = 3.14159265f / 8;
    EXPECT_EQ(data.VertexList[3], Vec3(-std::cos(a), std::sin(a), 0));
    EXPECT_EQ(data.TexCoords[3], Card::UV(paper, std::sin(a), std::cos(a)));
    stock->Smooth = 0;
    Card::SubMesh flat;
    // All three lists grow together, so they get the same length; the new triangle must then start
    // at index 2 and not at 0.
    flat.VertexList.resize(2);  // indices continue after what the sub-mesh holds
    flat.TexCoords.resize(2);
    flat.Colors.resize(2);
    c.BuildCorner3(flat, paper, {0, 0, 0}, {-1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(flat.IndexList, (std::vector<int>{2, 3, 4}));
}

TEST_F(CardMeshTest, UvAndFlipsTurnThePicture) {
    const CardShape s{"s", "t", {0.2f, 0.4f}, {0.6f, 0.8f}};
    // Fractions run across the rectangle: 0.2 + 0.5 * 0.4 = 0.4 and 0.4 + 0.5 * 0.4 = 0.6.
    EXPECT_EQ(Card::UV(s, 0.5f, 0.5f), Vec2(0.4f, 0.6f));
    EXPECT_EQ(Card::UV(s, -1, 2), Vec2(0.2f, 0.8f));  // clamped
    struct Case {
        bool vflip, hflip;
        Vec2 first;
    };
    // One flip moves the first corner along a single edge, to UV3 or UV1; both together are a half
    // turn and reach the opposite corner, UV2.
    const Case cases[] = {{false, false, s.UV0()}, {true, true, s.UV2()}, {true, false, s.UV3()}, {false, true, s.UV1()}};
    for (const Case& c : cases) {
        Card::SubMesh data;
        Card::Square4(data, s, {}, {}, {}, {}, Color::white(), c.vflip, c.hflip);
        EXPECT_EQ(data.TexCoords[0], c.first) << c.vflip << c.hflip;
    }
    Card::SubMesh five;
    Card::Square5(five, s, {}, {}, {}, {}, {}, Color::white(), false);
    EXPECT_EQ(five.TexCoords[0], s.UV3());
    // The fifth point is halfway up the left edge, at v = (0.4 + 0.8) / 2 = 0.6. The fan starts
    // from it and needs three triangles, with none for the side from 3 to 0.
    EXPECT_EQ(five.TexCoords[4], Vec2(0.2f, 0.6f));
    EXPECT_EQ(five.IndexList, (std::vector<int>{4, 0, 1, 4, 1, 2, 4, 2, 3}));
}

TEST_F(CardMeshTest, ProblemsAreLoggedAndTheRestIsBuilt) {
    struct Case {
        const char* name;
        CardDef def;
        const char* error;
        int vertices;  // 0: no mesh at all
    };
    CardDef noAtlas = def("A", "Heart", 1);
    noAtlas.Atlas = nullptr;
    // A problem removes just the pieces that depend on it. An unknown text keeps the 12 symbol
    // vertices, an unknown symbol keeps the 8 of the indices, and a pattern outside 0 to 10 loses
    // the pips but keeps small symbols and indices. Without an atlas there is no mesh.
    const Case cases[] = {
        {"no atlas", noAtlas, "The card definition is not valid.", 0},
        {"unknown text", def("Z", "Heart", 1), "Text shape 'Z' is not defined in atlas.", 86 + 12},
        {"unknown symbol", def("A", "Star", 1), "Symbol shape 'Star' is not defined in atlas.", 86 + 8},
        {"bad pattern", def("A", "Heart", 11), "Pattern value '11' is not valid.", 86 + 8 + 8},
        {"negative pattern", def("A", "Heart", -1), "Pattern value '-1' is not valid.", 86 + 8 + 8},
    };
    for (const Case& c : cases) {
        world.log().clear();
        Card& made = card(c.def);
        EXPECT_TRUE(world.log().contains(c.error, shadeon::LogLevel::Error)) << c.name;
        const shadeon::MeshFilter* f = made.object().getComponent<shadeon::MeshFilter>();
        // A card that failed to build may have no mesh filter, which counts as zero vertices.
        EXPECT_EQ(f ? static_cast<int>(f->mesh().vertices.size()) : 0, c.vertices) << c.name;
    }
    world.log().clear();
    stock->Paper = "Missing";
    Card& noPaper = card(def("A", "Heart", 1));
    EXPECT_TRUE(logged("Paper does not exist in atlas = TestAtlas::Missing"));
    EXPECT_EQ(noPaper.object().getComponent<shadeon::MeshFilter>(), nullptr);
    stock->DefaultMaterial = nullptr;
    Card& noMaterial = card(def("A", "Heart", 1));
    EXPECT_FALSE(noMaterial.IsValid());
}

TEST_F(CardMeshTest, CardsShareTheLastMaterialOfTheirTexture) {
    stock->TwoSided = false;
    // With no text, symbol, pattern or back, the card consists of its paper alone and has a single
    // material.
    CardDef paperOnly = def("", "", 0);
    Card& a = card(paperOnly);
    Card& b = card(paperOnly);
    auto* ra = a.object().getComponent<shadeon::MeshRenderer>();
    auto* rb = b.object().getComponent<shadeon::MeshRenderer>();
    EXPECT_EQ(ra->sharedMaterial(0), rb->sharedMaterial(0));  // one material for both papers
    card(def("A", "Heart", 1));                               // its last material is for the indices
    Card& c = card(paperOnly);
    // Only the most recently made material is a candidate for sharing. The ace left the one for
    // the indices there, so this card gets a new paper material, equal in texture but a different
    // object.
    EXPECT_NE(c.object().getComponent<shadeon::MeshRenderer>()->sharedMaterial(0), ra->sharedMaterial(0));
    EXPECT_EQ(c.object().getComponent<shadeon::MeshRenderer>()->sharedMaterial(0)->mainTexture, "paper");
}

TEST_F(CardMeshTest, BuiltOnceUnlessRebuilt) {
    Card& c = card(def("3", "Club", 3));
    const std::size_t before = meshOf(c).vertices.size();
    c.Definition = def("4", "Club", 4);
    // A frame passes with the changed definition, to show that the card's own update doesn't build
    // it again.
    frames(1);
    EXPECT_EQ(meshOf(c).vertices.size(), before);
    c.Rebuild();
    // The four is one pip more than the three, hence four vertices. A rebuild that added to the
    // old mesh instead of replacing it would give far more.
    EXPECT_EQ(meshOf(c).vertices.size(), before + 4);
}

TEST_F(CardMeshTest, FlightArcsTowardsTheViewerAndTurnsFaceUp) {
    Card& c = card(def("3", "Club", 3));
    frames(1);
    const double start = world.time().gameTime();
    c.SetFlyTarget({-7, 0, 0}, {1, 2, 0}, 0.5f);
    struct Sample {
        double at;
        Vec3 position;
        float yaw;  // degrees, from the rotation
    };
    // Halfway through the flight the sine arc is at its peak, about 2 towards the viewer. The
    // factor is 3.14 and not a more exact pi, so the expected value has to use it too.
    const float half = 2 * std::sin(3.14f * 0.5f);
    // The turn starts after a quarter of the flight. At half time it is at 0.25 / 0.75 = 1/3, and
    // the yaw is (1 - 1/9) * -180 = -160 degrees.
    const float c5 = (0.5f - 0.25f) / 0.75f;
    const Sample samples[] = {
        {0.0, {-7, 0, 0}, -180},
        {0.25, {-3, 1, -half}, (1 - c5 * c5) * -180},
        {0.5, {1, 2, 0}, 0},
        {1.0, {1, 2, 0}, 0},
    };
    for (const Sample& s : samples) {
        while (world.time().gameTime() < start + s.at - 1e-6) world.step(kFrame);
        world.step(kFrame);  // the card's frame runs at game time start + s.at
        const shadeon::Transform& t = c.transform();
        EXPECT_EQ(t.position(), s.position) << s.at;
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_GT(std::fabs(shadeon::Quat::dot(t.rotation(), shadeon::Quat::euler({0, s.yaw, 0}))), 0.9999f) << s.at;
    }
    EXPECT_FALSE(c.m_flying);
}

}  // namespace
}  // namespace cardtest
