#pragma once
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "cards/CardDef.h"
#include "core/Behaviour.h"
#include "math/Color.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "render/Material.h"

namespace shadeon {
struct Mesh;
}

namespace shadeon::game {

// A playing card whose mesh is built at run time from its definition: a paper front with rounded
// corners, pips, coloured corner indices, court pictures and a back, one sub-mesh and one
// material per texture. Also flies a dealt card from the deck to its place.
class Card : public shadeon::Behaviour {
public:
    // The pieces of one texture: vertices, texture coordinates and colours grow together.
    struct SubMesh {
        std::vector<shadeon::Vec3> VertexList;
        std::vector<int> IndexList;  // three per triangle, relative to this sub-mesh
        std::vector<shadeon::Vec2> TexCoords;
        std::vector<shadeon::Color> Colors;
    };
    // Parallel lists: one material per sub-mesh, in creation order.
    struct CardMesh {
        std::vector<shadeon::MaterialPtr> Materials;
        std::deque<SubMesh> MeshList;  // a deque, so a sub-mesh handed out stays put as more are added
    };
    using TextureTable = std::unordered_map<std::string, SubMesh*>;

    // Which of the 17 pip positions each pattern uses (bit i: position i).
    static const int32_t patternBits[11];
    // Pip positions in the unit square of the inner area, y = 0 at the top.
    static const shadeon::Vec2 patternPos[17];
    // The material made last, reused by the next card of the same texture and shader.
    static shadeon::MaterialPtr LastMat;

    CardDef Definition;
    bool m_built = false;
    bool m_flying = false;
    float m_flyTime = 0;      // game time the flight started [Unit: s]
    float m_flyDuration = 0;  // [Unit: s]
    shadeon::Vec3 m_flySource, m_flyTarget;

    CardAtlas* Atlas() const { return Definition.Atlas.get(); }
    CardStock* Stock() const { return Definition.Stock.get(); }

    // A definition with its atlas, its stock and the stock's material template.
    bool IsValid() const;
    void Rebuild();
    // Rebuild, once.
    void TryBuild();
    void SetFlyTarget(shadeon::Vec3 source, shadeon::Vec3 target, float duration);
    // The sub-mesh for the shape's texture, made (with its material) on first use; null without a shape.
    SubMesh* GetMesh(CardMesh& card, TextureTable& table, const CardShape* shape);
    // The object's mesh renderer and filter, added where missing; the filter gets a new empty mesh.
    shadeon::Mesh& SetupMesh();

    // ---- piece builders; indices are relative to the sub-mesh's vertex count before the call
    static shadeon::Vec2 UV(const CardShape& shape, float tu, float tv);
    static void VertexUV(SubMesh& data, const CardShape& shape, shadeon::Vec3 pos, shadeon::Vec2 uv);
    static void Square(SubMesh& data, const CardShape& shape, shadeon::Vec3 pos, shadeon::Vec2 size, shadeon::Color color);
    static void Square4(SubMesh& data, const CardShape& shape, shadeon::Vec3 v0, shadeon::Vec3 v1, shadeon::Vec3 v2,
                        shadeon::Vec3 v3, shadeon::Color color, bool vflip, bool hflip);
    static void Square5(SubMesh& data, const CardShape& shape, shadeon::Vec3 v0, shadeon::Vec3 v1, shadeon::Vec3 v2,
                        shadeon::Vec3 v3, shadeon::Vec3 v4, shadeon::Color color, bool flip);
    // A rounded corner as a fan about v0 from edge point v1 to edge point v2, with the stock's
    // Smooth points between them.
    void BuildCorner3(SubMesh& data, const CardShape& shape, shadeon::Vec3 v0, shadeon::Vec3 v1, shadeon::Vec3 v2) const;
    // Red for "Heart" and "Diamond", black otherwise.
    static shadeon::Color GetSymbolColor(const std::string& name);

    void onFrame() override;

    static void describe(shadeon::ClassBuilder<Card>& c);

private:
    void buildFront(CardMesh& mesh, TextureTable& table, const CardShape& paper);
    void buildBack(CardMesh& mesh, TextureTable& table, const CardShape& paper);
    void assemble(CardMesh& mesh);
    void fly();
};

}  // namespace shadeon::game
