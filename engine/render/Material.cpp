/*
 * Creates shared materials, either from a value or from a data record.
 */
#include "render/Material.h"

namespace shadeon {

MaterialPtr makeMaterial(Material value) { return std::make_shared<Material>(std::move(value)); }

void Codec<std::shared_ptr<Material>>::read(std::shared_ptr<Material>& v, const DataNode& n, ReadContext& ctx) {
    if (n.isNull()) {
        v.reset();
        return;
    }
    if (!n.isObject()) throwExpected("a material record or null", n);
    // Filling a new material leaves renderers that share the old one unchanged, and `v` keeps its
    // old pointer if the read throws.
    auto material = makeMaterial();
    Codec<Material>::read(*material, n, ctx);
    v = std::move(material);
}

}  // namespace shadeon
