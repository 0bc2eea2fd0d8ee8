#include "cards/CardAtlas.h"

const CardShape* CardAtlas::FindById(const std::string& id) const {
    if (id.empty()) return nullptr;
    for (const CardShape& shape : ShapeList)
        if (shape.Id == id) return &shape;
    return nullptr;
}
