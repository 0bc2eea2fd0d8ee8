#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// One-way swap of two boards: muban1 shows and muban2 goes once something has entered.
class muban : public StoryTrigger {
public:
    ObjectRef muban1, muban2;

    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { reveal(); }
    void onVolumeLeave(shadeon::Collider&) override { reveal(); }

    static void describe(shadeon::ClassBuilder<muban>& c) {
        c.name("muban").base<StoryTrigger>();
        c.field("muban1", &muban::muban1).field("muban2", &muban::muban2);
    }

private:
    void reveal() {
        on({muban1});
        off({muban2});
    }
};

}  // namespace shadeon::game
