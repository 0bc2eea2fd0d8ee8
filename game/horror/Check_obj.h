#pragma once
#include <string>

#include "core/SceneObject.h"
#include "horror/StoryTrigger.h"

namespace shadeon::game {

// Two objects, found by name before the first frame (active objects only), that show while
// something is inside the volume and then face the way the main camera looks. Without a main
// camera they show but keep their rotation.
class Check_obj : public StoryTrigger {
public:
    std::string gbname1, gbname2;

    void onStart() override;
    void onVolumeEnter(shadeon::Collider&) override { showFacingView(); }
    void onVolumeStay(shadeon::Collider&) override { showFacingView(); }
    void onVolumeLeave(shadeon::Collider&) override { off({gb1, gb2}); }

    shadeon::SceneObject* first() const { return gb1; }
    shadeon::SceneObject* second() const { return gb2; }

    static void describe(shadeon::ClassBuilder<Check_obj>& c) {
        c.name("Check_obj").base<StoryTrigger>();
        c.field("gbname1", &Check_obj::gbname1).field("gbname2", &Check_obj::gbname2);
    }

private:
    void showFacingView();

    ObjectRef gb1, gb2;
};

}  // namespace shadeon::game
