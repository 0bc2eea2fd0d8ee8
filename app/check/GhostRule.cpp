#include "check/GhostRule.h"

#include "core/Component.h"
#include "core/SceneObject.h"
#include "horror/GhostPursuer.h"
#include "core/Transform.h"
#include "core/World.h"
#include "horror/ChapterGhost.h"
#include "nav/NavAgent.h"
#include "nav/NavMesh.h"
#include "nav/NavSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

using namespace shadeon::game;

namespace shadeon::app::check {

namespace {
std::string metres(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
// How far `p` is from the navigation mesh, the larger of the distance along the ground and a
// third of the height above it (an agent stands up to about 2 m above its polygon); negative
// without a mesh.
float offMesh(const NavMesh* mesh, Vec3 p) {
    Vec3 ground;
    if (!mesh || mesh->polygonCount() == 0) return -1;
    if (!mesh->nearestPoint(p, ground)) return std::numeric_limits<float>::infinity();  // none within reach
    return std::max(std::hypot(ground.x - p.x, ground.z - p.z), std::fabs(ground.y - p.y) / 3);
}

}  // namespace

void GhostRule::check(const CheckContext& context, std::vector<Finding>& out) const {
    const NavSystem* nav = context.world.tryService<NavSystem>();
    const NavMesh* mesh = nav ? nav->mesh() : nullptr;
    const std::vector<SceneObject*> objects = context.objects();
    bool respawnChecked = false;  // the respawn point is the level's: reported once
    for (SceneObject* o : objects)
        for (GhostPursuer* ghost : o->getComponents<GhostPursuer>()) {
            const std::string cls = ghost->classInfo().name;
            auto report = [&](Severity s, const std::string& field, const std::string& text) {
                context.report(out, s, name(), o, field.empty() ? cls : cls + "." + field, text);
            };
            const GhostRules& r = ghost->rules();
            if (!(r.chaseRadius > r.screamRadius && r.screamRadius > r.catchRadius && r.catchRadius > 0))
                report(Severity::Error, "",
                       "radii out of order: chase " + metres(r.chaseRadius) + ", scream " +
                           metres(r.screamRadius) + ", catch " + metres(r.catchRadius) + " m");
            if (NavAgent* agent = o->getComponent<NavAgent>()) {
                if (agent->stoppingDistance >= r.catchRadius)
                    report(Severity::Error, "",
                           "its NavAgent stops " + metres(agent->stoppingDistance) +
                               " m from the player, not within the catch radius of " + metres(r.catchRadius) + " m");
            } else {
                report(Severity::Error, "", "no NavAgent on the ghost's object: it cannot move");
            }
            // A respawn point off the mesh puts the caught player where no ghost can follow, or in the air.
            // (The ghost itself is placed on the mesh by its agent as the scene loads.)
            if (dynamic_cast<ChapterGhost*>(ghost) && !respawnChecked && (respawnChecked = true))
                for (SceneObject* p : objects)
                    if (p->tag() == "chongshengdian")
                        if (const float d = offMesh(mesh, p->transform().position()); d > 1.0f)
                            report(Severity::Warning, "chongsheng",
                                   "the respawn point \"" + p->path() + "\" is " + (std::isinf(d) ? std::string("far") : metres(d) + " m") + " off the navigation mesh");
            if (!ghost->zhujue) report(Severity::Warning, "zhujue", "no player object to chase");
            if (ghost->clips.size() < 3)
                report(Severity::Warning, "clips",
                       "the scream takes three clips, " + std::to_string(ghost->clips.size()) + " given");
        }
}

}  // namespace shadeon::app::check
