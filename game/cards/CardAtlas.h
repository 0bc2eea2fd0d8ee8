#pragma once
#include <string>
#include <vector>

#include "cards/CardShape.h"
#include "core/Behaviour.h"

namespace shadeon::game {

// The named shapes of one or more atlas textures.
class CardAtlas : public shadeon::Behaviour {
public:
    std::vector<CardShape> ShapeList;

    // The first shape whose Id equals `id` exactly; null for an empty id or when none matches.
    const CardShape* FindById(const std::string& id) const;

    static void describe(shadeon::ClassBuilder<CardAtlas>& c) {
        c.name("CardAtlas").base<shadeon::Behaviour>().field("ShapeList", &CardAtlas::ShapeList);
    }
};

}  // namespace shadeon::game
