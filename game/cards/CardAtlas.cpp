/*
 * Finds shapes by linear search; the returned pointer aims into ShapeList, so changing the list
 * can invalidate it.
 */
#include "cards/CardAtlas.h"

namespace shadeon::game {

const CardShape* CardAtlas::FindById(const std::string& id) const {
    if (id.empty()) return nullptr;
    for (const CardShape& shape : ShapeList)
        if (shape.Id == id) return &shape;
    return nullptr;
}

}  // namespace shadeon::game
