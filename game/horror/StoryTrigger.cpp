/*
 * Passes the story scripts' tag look-ups on to the world.
 */
#include "horror/StoryTrigger.h"

#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon::game {

shadeon::SceneObject* StoryTrigger::lookUp(std::string_view tag) const { return world().findByTag(tag); }

}  // namespace shadeon::game
