/*
 * Turns a card definition into a mesh at run time and moves a dealt card along an arc. The first
 * frame calls Rebuild, which checks the definition, collects front and back pieces into one
 * sub-mesh per texture, then joins them into the object's mesh with a matching material list. A
 * later change of the definition shows only after another Rebuild, since TryBuild builds once. The
 * front faces -z and the back +z, which fixes the winding of every piece. After the build, a
 * flight begun by SetFlyTarget drives the transform each frame until it lands.
 */
#include "cards/Card.h"

#include <algorithm>
#include <cmath>

#include "core/Behaviour.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/StaticState.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "math/Scalar.h"
#include "render/Mesh.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"

namespace shadeon::game {

using shadeon::Color;
using shadeon::Vec2;
using shadeon::Vec3;

// Indexed by the pattern number. Pattern 2 is 8194 = 2^13 + 2^1, so its pips sit at positions 13
// and 1 of patternPos: (0.5, 0.9) and (0.5, 0.1).
const int32_t Card::patternBits[11] = {0, 128, 8194, 8322, 20485, 20613, 20805, 20821, 21845, 23213, 121389};
const Vec2 Card::patternPos[17] = {{0.25f, 0.1f}, {0.5f, 0.1f},  {0.75f, 0.1f},  {0.25f, 0.4f},  {0.5f, 0.3f},  {0.75f, 0.4f},
                                   {0.25f, 0.5f}, {0.5f, 0.5f},  {0.75f, 0.5f},  {0.25f, 0.6f},  {0.5f, 0.7f},  {0.75f, 0.6f},
                                   {0.25f, 0.9f}, {0.5f, 0.9f},  {0.75f, 0.9f},  {0.5f, 0.25f},  {0.5f, 0.75f}};
shadeon::MaterialPtr Card::LastMat;

namespace {

const bool kLastMatReset = shadeon::registerStaticResetOnce(&Card::LastMat, [] { Card::LastMat.reset(); });

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// The indices a, b and c count from base. A caller that already has indices into the whole
// sub-mesh passes a base of 0, as BuildCorner3 does.
void addTriangle(Card::SubMesh& data, int base, int a, int b, int c) {
    data.IndexList.insert(data.IndexList.end(), {base + a, base + b, base + c});
}

void addVertex(Card::SubMesh& data, Vec3 pos, Vec2 uv, Color color) {
    data.VertexList.push_back(pos);
    data.TexCoords.push_back(uv);
    data.Colors.push_back(color);
}

int vertexCount(const Card::SubMesh& data) { return static_cast<int>(data.VertexList.size()); }

}  // namespace

bool Card::IsValid() const { return Atlas() && Stock() && Stock()->DefaultMaterial; }

void Card::TryBuild() {
    // The flag is set even when Rebuild fails, so an invalid definition logs its error once here
    // and not on every frame.
    if (m_built) return;
    Rebuild();
    m_built = true;
}

// Only records the flight; the card first moves in the next fly(). A call during a flight replaces
// it and restarts the clock.
void Card::SetFlyTarget(Vec3 source, Vec3 target, float duration) {
    m_flying = true;
    m_flyTime = static_cast<float>(time().gameTime());
    m_flyDuration = duration;
    m_flySource = source;
    m_flyTarget = target;
}

// Maps fractions of the shape to texture coordinates: with Min.x 0.2 and Max.x 0.6, tu 0.5 gives
// 0.4. Clamping keeps the result inside the shape, so a neighbouring picture of the atlas can't
// show through.
Vec2 Card::UV(const CardShape& shape, float tu, float tv) {
    tu = shadeon::clamp(tu, 0.0f, 1.0f);
    tv = shadeon::clamp(tv, 0.0f, 1.0f);
    return {lerp(shape.Min.x, shape.Max.x, tu), lerp(shape.Min.y, shape.Max.y, tv)};
}

void Card::VertexUV(SubMesh& data, const CardShape&, Vec3 pos, Vec2 uv) { addVertex(data, pos, uv, Color::white()); }

// The size is a half extent: 0.25 makes a square 0.5 across, centred on pos.
void Card::Square(SubMesh& data, const CardShape& shape, Vec3 pos, Vec2 size, Color color) {
    const int m = vertexCount(data);
    addVertex(data, pos + Vec3{-size.x, size.y, 0}, shape.UV0(), color);
    addVertex(data, pos + Vec3{size.x, size.y, 0}, shape.UV1(), color);
    addVertex(data, pos + Vec3{size.x, -size.y, 0}, shape.UV2(), color);
    addVertex(data, pos + Vec3{-size.x, -size.y, 0}, shape.UV3(), color);
    addTriangle(data, m, 0, 1, 2);
    addTriangle(data, m, 0, 2, 3);
}

void Card::Square4(SubMesh& data, const CardShape& shape, Vec3 v0, Vec3 v1, Vec3 v2, Vec3 v3, Color color, bool vflip,
                   bool hflip) {
    const Vec2 uv[4] = {shape.UV0(), shape.UV1(), shape.UV2(), shape.UV3()};
    // Which corner of the picture each vertex takes: both flips turn it by 180 degrees.
    static constexpr int kOrders[4][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1}};
    // The vertical flip picks the row pair and the horizontal flip the row within it. With both
    // set the index is 3, so v0 takes UV2 and v2 takes UV0.
    const int* order = kOrders[(vflip ? 2 : 0) + (hflip ? 1 : 0)];
    const int m = vertexCount(data);
    const Vec3 v[4] = {v0, v1, v2, v3};
    for (int i = 0; i < 4; ++i) addVertex(data, v[i], uv[order[i]], color);
    addTriangle(data, m, 0, 1, 2);
    addTriangle(data, m, 0, 2, 3);
}

// A quad with a fifth vertex v4 on the edge between v3 and v0, drawn as a fan of three triangles
// about v4. The back uses it for its side strips, whose inner edge must share the middle vertex
// where the two picture halves meet.
void Card::Square5(SubMesh& data, const CardShape& shape, Vec3 v0, Vec3 v1, Vec3 v2, Vec3 v3, Vec3 v4, Color color,
                   bool flip) {
    const int m = vertexCount(data);
    const Vec2 uv[4] = {shape.UV0(), shape.UV1(), shape.UV2(), shape.UV3()};
    const Vec3 v[4] = {v0, v1, v2, v3};
    for (int i = 0; i < 4; ++i) addVertex(data, v[i], flip ? uv[i] : uv[3 - i], color);
    // In either flip order v0 and v3 take UV0 and UV3 between them, so their midpoint suits v4
    // both times.
    addVertex(data, v4, (shape.UV0() + shape.UV3()) * 0.5f, color);
    addTriangle(data, m, 4, 0, 1);
    addTriangle(data, m, 4, 1, 2);
    addTriangle(data, m, 4, 2, 3);
}

// The fan centre is vertex m, the edge points are m + 1 and m + 2, and arc point k is m + 2 + k.
// The order v1 to v2 decides which way the corner faces, so the back passes the two edge points
// swapped.
void Card::BuildCorner3(SubMesh& data, const CardShape& shape, Vec3 v0, Vec3 v1, Vec3 v2) const {
    const int n = Stock() ? Stock()->Smooth : 0;
    const int m = vertexCount(data);
    VertexUV(data, shape, v0, UV(shape, 0, 1));
    VertexUV(data, shape, v1, UV(shape, 0, 1));
    VertexUV(data, shape, v2, UV(shape, 1, 0));
    constexpr float kQuarterTurn = 3.14159265358979f * 0.5f;
    for (int k = 1; k <= n; ++k) {
        // Divides the quarter turn into n + 1 equal steps: two smooth points lie at 30 and 60
        // degrees. The cosine weights v1 and the sine v2, so the arc leaves v1 and arrives at v2,
        // elliptical when the borders differ.
        const float a = k * kQuarterTurn / static_cast<float>(n + 1);
        const float s = std::sin(a), c = std::cos(a);
        VertexUV(data, shape, v0 + (v2 - v0) * s + (v1 - v0) * c, UV(shape, s, c));
    }
    // Without arc points vertex m + 3 doesn't exist, so the corner is a single triangle. The back
    // gets here when Smooth is 0, as it builds its corners whatever the setting.
    if (n == 0) {
        addTriangle(data, 0, m, m + 1, m + 2);
        return;
    }
    // The end point v2 was added before the arc points, so the last triangle must return to m + 2.
    // For n = 2 the triangles end in (1, 3), (3, 4) and (4, 2), counted from m.
    addTriangle(data, 0, m, m + 1, m + 3);
    for (int k = 1; k < n; ++k) addTriangle(data, 0, m, m + k + 2, m + k + 3);
    addTriangle(data, 0, m, m + n + 2, m + 2);
}

Color Card::GetSymbolColor(const std::string& name) {
    return name == "Heart" || name == "Diamond" ? Color::red() : Color::black();
}

Card::SubMesh* Card::GetMesh(CardMesh& card, TextureTable& table, const CardShape* shape) {
    if (!shape) return nullptr;
    // Keyed by texture and not by shape, so all shapes of one atlas picture share a sub-mesh and a
    // material.
    if (auto it = table.find(shape->Image); it != table.end()) return it->second;
    const shadeon::MaterialPtr& templ = Stock()->DefaultMaterial;
    shadeon::MaterialPtr material;
    // Sharing the last material lets cards built in a row with one texture use the same object.
    // Otherwise the template is copied first, so setting the texture doesn't alter the stock's own
    // material.
    if (LastMat && LastMat->mainTexture == shape->Image && LastMat->shaderName == templ->shaderName) {
        material = LastMat;
    } else {
        shadeon::Material copy = *templ;
        copy.mainTexture = shape->Image;
        material = shadeon::makeMaterial(copy);
        LastMat = material;
    }
    // Sub-mesh and material are appended together, because assemble pairs them by index.
    card.MeshList.emplace_back();
    card.Materials.push_back(material);
    SubMesh* made = &card.MeshList.back();
    table[shape->Image] = made;
    return made;
}

shadeon::Mesh& Card::SetupMesh() {
    if (!object().getComponent<shadeon::MeshRenderer>()) object().addComponent<shadeon::MeshRenderer>();
    shadeon::MeshFilter* filter = object().getComponent<shadeon::MeshFilter>();
    if (!filter) filter = &object().addComponent<shadeon::MeshFilter>();
    // A fresh mesh makes a rebuild replace the old geometry instead of adding to it.
    filter->setMesh(shadeon::Mesh{});
    return filter->mesh();
}

// Each failure returns before assemble, so the object keeps the mesh it had. GetMesh and the
// builders dereference the atlas and stock unchecked and rely on the test made here.
void Card::Rebuild() {
    if (!IsValid()) {
        log().error("The card definition is not valid.");
        return;
    }
    Stock()->Validate();
    TextureTable table;
    CardMesh mesh;
    const CardShape* paper = Atlas()->FindById(Stock()->Paper);
    if (!paper) {
        log().error("Paper does not exist in atlas = " + Atlas()->object().name() + "::" + Stock()->Paper);
        return;
    }
    GetMesh(mesh, table, paper);  // the paper's sub-mesh comes first
    buildFront(mesh, table, *paper);
    buildBack(mesh, table, *paper);
    assemble(mesh);
}

void Card::buildFront(CardMesh& mesh, TextureTable& table, const CardShape& paper) {
    const CardStock& stock = *Stock();
    const float hx = stock.Size.x * 0.5f, hy = stock.Size.y * 0.5f;
    // hx and hy reach the card's edge, bx and by the inner area within the border. Two-letter
    // corners such as TL belong to the inner area; numbered points such as T1 lie on the outer
    // edge.
    const float bx = hx - stock.Border.x, by = hy - stock.Border.y;
    const Vec3 TL{-bx, by, 0}, TR{bx, by, 0}, BR{bx, -by, 0}, BL{-bx, -by, 0};
    const Vec3 T1{-bx, hy, 0}, T2{bx, hy, 0}, R1{hx, by, 0}, R2{hx, -by, 0};
    const Vec3 B1{bx, -hy, 0}, B2{-bx, -hy, 0}, L1{-hx, -by, 0}, L2{-hx, by, 0};
    const Vec3 ML{-bx, 0, 0}, MR{bx, 0, 0};
    const Color white = Color::white();

    SubMesh& front = *GetMesh(mesh, table, &paper);
    // Without smoothing one quad covers the card. Otherwise a centre, four edge strips and four
    // corner fans leave the corners round.
    if (stock.Smooth < 1) {
        Square4(front, paper, {-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}, {-hx, -hy, 0}, white, false, false);
    } else {
        Square4(front, paper, TL, TR, BR, BL, white, false, false);
        Square4(front, paper, T1, T2, TR, TL, white, false, false);
        Square4(front, paper, TR, R1, R2, BR, white, false, false);
        Square4(front, paper, BL, BR, B1, B2, white, false, false);
        Square4(front, paper, L2, TL, BL, L1, white, false, false);
        BuildCorner3(front, paper, TL, L2, T1);
        BuildCorner3(front, paper, TR, T2, R1);
        BuildCorner3(front, paper, BR, R2, B1);
        BuildCorner3(front, paper, BL, B2, L1);
    }

    const Vec2 t{0.175f, 0.175f}, s{0.25f, 0.25f};
    const float w = std::max(0.175f, 0.25f * 0.5f);
    const CardAtlas& atlas = *Atlas();
    const CardShape* symbol = atlas.FindById(Definition.Symbol);
    if (!Definition.Symbol.empty() && !symbol)
        log().error("Symbol shape '" + Definition.Symbol + "' is not defined in atlas.");
    const CardShape* picture = atlas.FindById(Definition.Image);
    // The front faces -z, so a slightly negative z puts pips and indices just before the paper and
    // keeps them from flickering against it.
    constexpr float kOnPaper = -0.01f;

    // A picture takes precedence over pips, and an Image id the atlas lacks falls through to the
    // pattern.
    if (picture && Definition.FullImage) {
        Square4(*GetMesh(mesh, table, picture), *picture, TL, TR, BR, BL, white, false, false);
    } else if (picture) {
        SubMesh& data = *GetMesh(mesh, table, picture);
        auto lift = [](Vec3 v) { return Vec3{v.x, v.y, kOnPaper}; };
        Square4(data, *picture, lift(TL), lift(TR), lift(MR), lift(ML), white, false, false);
        // Both flips turn the lower copy by 180 degrees, so the picture reads upright from either
        // end of the card.
        Square4(data, *picture, lift(ML), lift(MR), lift(BR), lift(BL), white, true, true);
    } else if (symbol && Definition.Pattern != 0) {
        if (Definition.Pattern > 0 && Definition.Pattern < 11) {
            SubMesh& data = *GetMesh(mesh, table, symbol);
            const int32_t bits = patternBits[Definition.Pattern];
            const Vec2 size = Definition.Pattern == 1 ? s * 2.5f : s;
            for (int i = 0; i < 17; ++i)
                if (bits & (1 << i)) {
                    const Vec2 p = patternPos[i];
                    // The y range runs from by down to -by because positions count from the top:
                    // with by = 1, a y of 0.1 lands at 0.8.
                    Square(data, *symbol, {lerp(-bx, bx, p.x), lerp(by, -by, p.y), kOnPaper}, size, white);
                }
        } else {
            log().error("Pattern value '" + std::to_string(Definition.Pattern) + "' is not valid.");
        }
    }

    // Only the corner index and its small symbol take this colour; the pips are built in white.
    const Color suit = GetSymbolColor(Definition.Symbol);
    const float indexX = (w + stock.Border.x) * 0.5f;
    if (const CardShape* text = atlas.FindById(Definition.Text)) {
        SubMesh& data = *GetMesh(mesh, table, text);
        Square(data, *text, {-hx + indexX, hy - stock.Border.y, kOnPaper}, t, suit);
        Square(data, *text, {hx - indexX, stock.Border.y - hy, kOnPaper}, t, suit);
    } else if (!Definition.Text.empty()) {
        log().error("Text shape '" + Definition.Text + "' is not defined in atlas.");
    }
    if (symbol) {
        SubMesh& data = *GetMesh(mesh, table, symbol);
        const Vec2 small = s * 0.5f;
        // The small symbol hangs below the index: half the index height 0.175, a gap of 0.125 / 3
        // and half its own height 0.125 put the centres about 0.342 apart. The opposite corner
        // mirrors this upwards.
        Square(data, *symbol, {-hx + indexX, hy - stock.Border.y - 0.175f - 0.125f / 3 - 0.125f, kOnPaper}, small, suit);
        Square(data, *symbol, {hx - indexX, 0.125f / 3 + (stock.Border.y - hy + 0.175f) + 0.125f, kOnPaper}, small, suit);
    }
}

void Card::buildBack(CardMesh& mesh, TextureTable& table, const CardShape& paper) {
    const CardStock& stock = *Stock();
    // A one-sided stock, or a back shape the atlas lacks, leaves the card with its front only.
    if (!stock.TwoSided) return;
    const CardShape* back = Atlas()->FindById(stock.Back);
    if (!back) return;
    const float hx = stock.Size.x * 0.5f, hy = stock.Size.y * 0.5f;
    const float bx = hx - stock.Border.x, by = hy - stock.Border.y;
    const Vec3 TL{-bx, by, 0}, TR{bx, by, 0}, BR{bx, -by, 0}, BL{-bx, -by, 0};
    const Vec3 T1{-bx, hy, 0}, T2{bx, hy, 0}, R1{hx, by, 0}, R2{hx, -by, 0};
    const Vec3 B1{bx, -hy, 0}, B2{-bx, -hy, 0}, L1{-hx, -by, 0}, L2{-hx, by, 0};
    const Vec3 ML{-bx, 0, 0}, MR{bx, 0, 0};
    const Color white = Color::white();
    // Everything in the back's sub-mesh, wound the other way so that it faces +z.
    SubMesh& data = *GetMesh(mesh, table, back);
    Square4(data, *back, TR, TL, ML, MR, white, true, true);
    Square4(data, *back, MR, ML, BL, BR, white, true, true);
    // The border takes the paper's texture coordinates but goes into the back's sub-mesh, so paper
    // and back need to share one texture.
    Square4(data, paper, T2, T1, TL, TR, white, false, false);
    Square5(data, paper, BR, R2, R1, TR, MR, white, false);
    Square4(data, paper, BR, BL, B2, B1, white, false, false);
    Square5(data, paper, TL, L2, L1, BL, ML, white, false);
    BuildCorner3(data, paper, TR, R1, T2);
    BuildCorner3(data, paper, BR, B1, R2);
    BuildCorner3(data, paper, BL, L1, B2);
    BuildCorner3(data, paper, TL, T1, L2);
}

// SetupMesh has to come first: it adds the renderer that the last line uses without a null check.
void Card::assemble(CardMesh& mesh) {
    shadeon::Mesh& out = SetupMesh();
    out.name = "Card";
    std::vector<std::vector<int>> lists;
    int offset = 0;
    for (const SubMesh& sub : mesh.MeshList) {
        out.vertices.insert(out.vertices.end(), sub.VertexList.begin(), sub.VertexList.end());
        out.uv.insert(out.uv.end(), sub.TexCoords.begin(), sub.TexCoords.end());
        out.colors.insert(out.colors.end(), sub.Colors.begin(), sub.Colors.end());
        std::vector<int>& list = lists.emplace_back(sub.IndexList);
        // Sub-mesh indices start at 0, but the vertices now share one array. If the first sub-mesh
        // has 4 vertices, index 0 of the second becomes 4.
        for (int& i : list) i += offset;
        offset += static_cast<int>(sub.VertexList.size());
    }
    if (lists.size() == 1) out.triangles = std::move(lists.front());
    else out.setSubMeshes(lists);
    out.recalculateNormals();
    // MeshList was walked in creation order, so material i belongs to sub-mesh i.
    object().getComponent<shadeon::MeshRenderer>()->setSharedMaterials(mesh.Materials);
}

void Card::onFrame() {
    TryBuild();
    fly();
}

void Card::fly() {
    if (!m_flying) return;
    // A duration of zero or less counts as finished, which avoids the division and lands the card
    // at once.
    const float u = m_flyDuration > 0 ? (static_cast<float>(time().gameTime()) - m_flyTime) / m_flyDuration : 1.0f;
    if (u < 1) {
        Vec3 p = Vec3::lerpUnclamped(m_flySource, m_flyTarget, u);
        // Lifts the card towards -z, by 2 units at half way and by almost nothing at either end.
        p.z -= 2 * std::sin(3.14f * u);
        // The turn waits for the first quarter of the flight, with the back towards -z. At u =
        // 0.5, c is 1/3 and the angle -160 degrees; it reaches 0 at the end, showing the front.
        const float c = shadeon::clamp(u - 0.25f, 0.0f, 1.0f) / 0.75f;
        transform().setPositionAndRotation(p, shadeon::Quat::euler({0, (1 - c * c) * -180.0f, 0}));
        return;
    }
    // Sets the exact end pose, as the last frame in flight falls short of u = 1.
    transform().setPositionAndRotation(m_flyTarget, shadeon::Quat::identity());
    m_flying = false;
}

void Card::describe(shadeon::ClassBuilder<Card>& c) {
    c.name("Card").base<shadeon::Behaviour>();
    c.field("Definition", &Card::Definition);
    // Registers Rebuild by name, next to the one field it builds from; build and flight state stay
    // undescribed.
    c.handler("Rebuild", &Card::Rebuild);
}

}  // namespace shadeon::game
