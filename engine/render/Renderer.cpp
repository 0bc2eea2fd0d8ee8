/*
 * Hands out an object's materials by slot, and copies a shared one only when the caller asks for a
 * private one. A slot of materials_ counts as private while the weak pointer at the same index of
 * own_ names the same material. own_ may be the shorter list, and a missing entry means shared.
 */
#include "render/Renderer.h"

#include <stdexcept>
#include <string>

namespace shadeon {

MaterialPtr Renderer::sharedMaterial(std::size_t index) const {
    return index < materials_.size() ? materials_[index] : nullptr;
}

bool Renderer::owns(std::size_t index) const {
    // setMaterial() grows materials_ before own_, so this one bound covers both lists.
    if (index >= own_.size() || !materials_[index]) return false;
    // Compare without locking: same control block, and it is still alive because the slot holds it.
    const std::weak_ptr<Material>& w = own_[index];
    return !w.owner_before(materials_[index]) && !materials_[index].owner_before(w) && !w.expired();
}

void Renderer::ensureSlot(std::size_t index) {
    if (materials_.size() <= index) materials_.resize(index + 1);
}

MaterialPtr Renderer::material(std::size_t index) {
    if (index >= materials_.size()) {
        if (index != 0)
            throw std::out_of_range("material slot " + std::to_string(index) + " of " +
                                    std::to_string(materials_.size()));
        ensureSlot(0);
    }
    if (!owns(index)) {
        MaterialPtr copy = materials_[index] ? makeMaterial(*materials_[index]) : makeMaterial();
        setMaterial(std::move(copy), index);
    }
    return materials_[index];
}

void Renderer::setSharedMaterial(MaterialPtr material, std::size_t index) {
    ensureSlot(index);
    materials_[index] = std::move(material);
    // Drops the claim, so the next material() call makes a copy even if this very material was
    // private before.
    if (index < own_.size()) own_[index].reset();
}

void Renderer::setMaterial(MaterialPtr material, std::size_t index) {
    ensureSlot(index);
    if (own_.size() <= index) own_.resize(index + 1);
    // Taken before the move below empties the pointer.
    own_[index] = material;
    materials_[index] = std::move(material);
}

void Renderer::setSharedMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    own_.clear();
}

}  // namespace shadeon
