#include "check/GhostRule.h"

#include "core/Component.h"
#include "core/SceneObject.h"
#include "horror/GhostPursuer.h"
#include "nav/NavAgent.h"

#include <sstream>

namespace shadeon::app::check {

namespace {
std::string metres(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

void GhostRule::check(const CheckContext& context, std::vector<Finding>& out) const {
    for (SceneObject* o : context.objects())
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
            if (!ghost->zhujue) report(Severity::Warning, "zhujue", "no player object to chase");
            if (ghost->clips.size() < 3)
                report(Severity::Warning, "clips",
                       "the scream takes three clips, " + std::to_string(ghost->clips.size()) + " given");
        }
}

}  // namespace shadeon::app::check
