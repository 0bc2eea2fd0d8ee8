#pragma once
#include <memory>
#include <string>

#include "core/ClassBuilder.h"
#include "math/Color.h"

namespace shadeon {

// How a surface is drawn: a tint, a main texture by name and the shader by name. A plain value;
// renderers share it as MaterialPtr, and Renderer::material() gives a renderer its own copy.
struct Material {
    Color color = Color::white();
    std::string mainTexture;  // a picture or texture name; empty for none
    std::string shaderName = "Standard";

    bool operator==(const Material&) const = default;

    static void describe(RecordBuilder<Material>& r) {
        r.field("color", &Material::color).field("mainTexture", &Material::mainTexture).field("shaderName", &Material::shaderName);
    }
};

using MaterialPtr = std::shared_ptr<Material>;

MaterialPtr makeMaterial(Material value = {});

// In data a material is a record of its fields, e.g. {"color": [1, 0, 0], "mainTexture": "brick"},
// each read into a new material; null for none.
template <>
struct Codec<std::shared_ptr<Material>> : PlainCodec {
    static const char* name() { return "material"; }
    static void read(std::shared_ptr<Material>& v, const DataNode& n, ReadContext& ctx);
    static void write(const std::shared_ptr<Material>& v, ValueWriter& w) {
        if (v) writeRecordFields(v.get(), recordFieldsOf<Material>(), w);
        else w.null();
    }
};

}  // namespace shadeon
