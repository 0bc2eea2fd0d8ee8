#pragma once
#include "core/ClassBuilder.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// Shows quxiao1 (and hides baoliu1) only from the enter event to the first stay or leave; then the
// other way round.
class nvguisongyaoshi : public StoryTrigger {
public:
    ObjectRef baoliu1, quxiao1;

    void onVolumeEnter(shadeon::Collider&) override { reveal(); }
    void onVolumeStay(shadeon::Collider&) override { settle(); }
    void onVolumeLeave(shadeon::Collider&) override { settle(); }

    static void describe(shadeon::ClassBuilder<nvguisongyaoshi>& c) {
        c.name("nvguisongyaoshi").base<StoryTrigger>();
        c.field("baoliu1", &nvguisongyaoshi::baoliu1).field("quxiao1", &nvguisongyaoshi::quxiao1);
    }

private:
    void reveal() {
        on({quxiao1});
        off({baoliu1});
    }
    void settle() {
        on({baoliu1});
        off({quxiao1});
    }
};

}  // namespace shadeon::game
