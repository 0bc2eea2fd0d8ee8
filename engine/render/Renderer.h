#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "core/ClassBuilder.h"
#include "core/Component.h"
#include "render/Bounds.h"
#include "render/Material.h"

namespace shadeon {

// Base of the components that draw their object. Holds the object's materials, one per
// sub-mesh; the component's enabled flag says whether it is drawn.
//
// Materials may be shared between renderers. sharedMaterial() is the material as assigned, and
// changing it changes every renderer using it; material() gives this renderer its own copy the
// first time it is called (and again the first time after the slot is given a shared material),
// so a script can recolour one object without touching the others.
class Renderer : public Component {
public:
    // World-space box around what this renderer draws.
    virtual Bounds bounds() const = 0;

    std::size_t materialCount() const { return materials_.size(); }
    // The material of slot `index` as assigned (possibly shared); null when the slot is empty or
    // out of range.
    MaterialPtr sharedMaterial(std::size_t index = 0) const;
    // This renderer's own material in slot `index`: a copy of the shared one (a default material
    // when the slot is empty) made on first access. Slot 0 is created if the list is empty.
    // Throws std::out_of_range for any other index past the list.
    MaterialPtr material(std::size_t index = 0);
    // Assigns a shared material to slot `index`; the list grows as needed (new slots empty).
    void setSharedMaterial(MaterialPtr material, std::size_t index = 0);
    // Makes `material` this renderer's own material in slot `index`: material() returns it as is.
    void setMaterial(MaterialPtr material, std::size_t index = 0);
    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<MaterialPtr> materials);

    static void describe(ClassBuilder<Renderer>& c) {
        c.name("Renderer");
        c.field("materials", &Renderer::materials_);
    }

private:
    bool owns(std::size_t index) const;
    void ensureSlot(std::size_t index);

    std::vector<MaterialPtr> materials_;
    // The copies this renderer made or was given as its own, by slot. Not a data field: a copied
    // object shares the original's materials and makes its own copies when it asks for them.
    std::vector<std::weak_ptr<Material>> own_;
};

}  // namespace shadeon
