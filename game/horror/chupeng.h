#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// Replaces one main hint with another for good once something has entered.
class chupeng : public StoryTrigger {
public:
    ObjectRef maintishi, maintishi1;

    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override { reveal(); }

    static void describe(shadeon::ClassBuilder<chupeng>& c) {
        c.name("chupeng").base<StoryTrigger>();
        c.field("maintishi", &chupeng::maintishi).field("maintishi1", &chupeng::maintishi1);
    }

private:
    void reveal() {
        on({maintishi});
        off({maintishi1});
    }
};

}  // namespace shadeon::game
