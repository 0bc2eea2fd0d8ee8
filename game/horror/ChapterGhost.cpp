#include "horror/ChapterGhost.h"

#include "core/SceneObject.h"
#include "core/Time.h"

namespace shadeon::game {

void ChapterGhost::wake() {
    Alive = true;
    Target = lookUp("3 GUI Objs");
    Die = lookUp("die");
    chongsheng = lookUp("chongshengdian");
}

void ChapterGhost::catchPlayer() {
    setActive(Die, true);
    if (shadeon::SceneObject* player = zhujue; player && chongsheng) {
        shadeon::Transform& t = player->transform();
        const float reach = float(time().gameTime());
        // In world space: a player under a parent still lands on the respawn point.
        t.setPosition(shadeon::Vec3::moveTowards(t.position(), chongsheng->transform().position(), reach));
    }
    setActive(aiziji, false);
    setActive(cam1, false);
    setActive(cam2, true);
    setActive(qita, false);
    setActive(ctl1, false);
    setActive(ctl2, false);
}

}  // namespace shadeon::game
