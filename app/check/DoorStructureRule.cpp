/*
 * Checks how doors are put together, in two passes over the same object list. The first looks at
 * each door leaf: its rotation blocks, its parent's rotation and the name of its pivot. The second
 * looks at each door zone, finds the leaf it turns by climbing to the assembly and searching down
 * from there, and then tests the conditions the zone sets for opening. Nothing is started or
 * changed; the rule judges the scene as loaded.
 */
#include "check/DoorStructureRule.h"

#include <cmath>

#include "core/ClassRegistry.h"
#include "core/Component.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "doors/DoorDetection.h"
#include "doors/DoorKey.h"
#include "doors/DoorRotation.h"
#include "doors/DoorTrigger.h"

using namespace shadeon::game;

namespace shadeon::app::check {

namespace {
// Compares exact class names, so a component of a derived class does not count as carrying its
// base.
bool carriesClass(const std::vector<SceneObject*>& objects, const std::string& cls) {
    for (SceneObject* o : objects)
        for (const auto& c : o->components())
            if (c->classInfo().name == cls) return true;
    return false;
}
}  // namespace

void DoorStructureRule::check(const CheckContext& context, std::vector<Finding>& out) const {
    const std::vector<SceneObject*> objects = context.objects();
    // Used for zones: an empty field names the component as a whole, "Id" becomes
    // "DoorTrigger.Id".
    auto report = [&](Severity s, SceneObject* o, const std::string& field, const std::string& text) {
        context.report(out, s, name(), o, field.empty() ? "DoorTrigger" : "DoorTrigger." + field, text);
    };
    for (SceneObject* o : objects)
        for (DoorRotation* leaf : o->getComponents<DoorRotation>()) {
            auto leafReport = [&](Severity sev, const std::string& field, const std::string& text) {
                context.report(out, sev, name(), o, "DoorRotation" + (field.empty() ? "" : "." + field), text);
            };
            if (leaf->RotationTimeline.empty())
                leafReport(Severity::Error, "RotationTimeline", "no rotation block: the door never moves");
            // For a unit quaternion w is the cosine of half the angle, so the limit below lets
            // turns of up to about 0.16 degrees pass as rounding noise. The absolute value is
            // needed because a quaternion and its negative are the same rotation.
            const Transform* parent = o->transform().parent();
            // The door sets its world rotation from its own local yaw (or turns a pivot made at
            // yaw 0), so a turned parent leaves the door standing off its frame.
            if (parent && std::abs(parent->rotation().w) < 0.999999f) {
                // The parent may have only inherited its turn. With an unturned parent under a
                // room turned by 90 degrees, the loop climbs on and names the room, the place to
                // look at. It stops at the root at the latest.
                const Transform* turned = parent;  // the nearest ancestor turned in its own right
                while (turned->parent() && std::abs(turned->localRotation().w) >= 0.999999f) turned = turned->parent();
                // The parent's yaw in the world, rounded for the message: 89.6 prints as 90.
                const int degrees = static_cast<int>(std::lround(parent->euler().y));
                leafReport(Severity::Warning, "",
                           "\"" + turned->object().path() + "\" is turned " + std::to_string(degrees) +
                               " degrees, but a door takes its world rotation from its own local yaw and will stand off its "
                               "frame; turn the door's own parts instead (the level kit's DoorFromNorth, DoorFromWest, "
                               "DoorFromEast)");
            }
            // A door at the scene root has no parent whose children could be searched, so the null
            // test also guards the loop.
            if (leaf->usesPivotObject() && parent)
                for (const Transform* sibling : parent->children())
                    if (sibling->object().name() == "Hinge")
                        leafReport(Severity::Warning, "",
                                   "the door makes its pivot \"Hinge\" beside \"" + sibling->object().path() +
                                       "\", which has that name already");
        }
    for (SceneObject* o : objects)
        for (DoorTrigger* zone : o->getComponents<DoorTrigger>()) {
            // For "Door/Zones/Front" the parent is "Zones" and the assembly "Door". A zone at the
            // root or directly below one leaves assembly null, and the message below tells this
            // case from an assembly without a leaf.
            const Transform* parent = o->transform().parent();
            const Transform* assembly = parent ? parent->parent() : nullptr;
            // The leaf found here is the one the zone's Id is tested against, even when the
            // assembly holds several.
            DoorRotation* rotation = assembly ? assembly->object().getComponentInChildren<DoorRotation>(true) : nullptr;
            if (!rotation) {
                report(Severity::Error, o, "",
                       assembly ? "the door assembly \"" + assembly->object().path() + "\" holds no DoorRotation"
                                : "a door zone must sit under the zones object of a door assembly (ASSEMBLY/ZONES/ZONE)");
            } else if (const auto leaves = assembly->object().getComponentsInChildren<DoorRotation>(true); leaves.size() > 1) {
                report(Severity::Warning, o, "",
                       std::to_string(leaves.size()) + " door leaves under \"" + assembly->object().path() +
                           "\"; the zone turns the first, \"" + rotation->object().path() + "\"");
            }
            // With two blocks, Ids 0 and 1 are valid, while -1 and 2 are reported. A leaf without
            // blocks is skipped because the first pass has already reported it.
            if (rotation && !rotation->RotationTimeline.empty() &&
                (zone->Id < 0 || static_cast<std::size_t>(zone->Id) >= rotation->RotationTimeline.size())) {
                report(Severity::Error, o, "Id",
                       "no rotation block " + std::to_string(zone->Id) + " on \"" + rotation->object().path() + "\" (it has " +
                           std::to_string(rotation->RotationTimeline.size()) + ")");
            }
            // The conditions from here on are tested only when the zone switches them on, and they
            // don't depend on a leaf having been found.
            if (zone->IsLookingAt && !zone->LookObject)
                report(Severity::Error, o, "LookObject", "the zone wants the player to look at an object, but names none");
            if (zone->HasScript) {
                // A name that is no registered type is an error. A known type that no object
                // carries is only a warning, and inactive objects count as carriers.
                if (!ClassRegistry::global().find(zone->Script))
                    report(Severity::Error, o, "Script", "\"" + zone->Script + "\" is no component type");
                else if (!carriesClass(objects, zone->Script))
                    report(Severity::Warning, o, "Script", "no object of the scene carries \"" + zone->Script + "\" (the key)");
            }
            if (zone->HasTag) {
                // An object with DoorDetection counts as a carrier of "Player" whatever its tag
                // says in the loaded scene.
                bool found = false;
                for (SceneObject* p : objects)
                    if (p->tag() == zone->PlayerTag || (zone->PlayerTag == "Player" && p->getComponent<DoorDetection>()))
                        found = true;
                if (!found)
                    report(Severity::Warning, o, "PlayerTag", "no object carries the tag \"" + zone->PlayerTag + "\"");
            }
        }
}

}  // namespace shadeon::app::check
