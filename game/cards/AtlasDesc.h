#pragma once
#include <optional>
#include <string>
#include <vector>

#include "cards/CardAtlas.h"
#include "core/Behaviour.h"
#include "core/Ref.h"

namespace shadeon::game {

// Which source pictures an atlas texture is made of, for the tool that builds it. The game only
// checks it.
class AtlasDesc : public shadeon::Behaviour {
public:
    struct Item {
        std::string AtlasShape;  // shape id
        std::string Image;       // source picture
        float BorderPixels = 0;

        static void describe(shadeon::RecordBuilder<Item>& r) {
            r.field("AtlasShape", &Item::AtlasShape).field("Image", &Item::Image).field("BorderPixels", &Item::BorderPixels);
        }
    };

    shadeon::Ref<CardAtlas> Atlas;
    std::string Target;   // the texture to build
    int32_t Padding = 0;  // pixels between pictures
    std::vector<Item> List;

    // The first problem, or none.
    std::optional<std::string> Validate() const;

    static void describe(shadeon::ClassBuilder<AtlasDesc>& c) {
        c.name("AtlasDesc").base<shadeon::Behaviour>();
        c.field("Atlas", &AtlasDesc::Atlas).field("Target", &AtlasDesc::Target).field("Padding", &AtlasDesc::Padding);
        c.field("List", &AtlasDesc::List);
    }
};

}  // namespace shadeon::game
