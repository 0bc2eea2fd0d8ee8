/*
 * Lets scene files name both animation components, once it has run.
 */
#include "anim/Anim.h"

#include "anim/Animation.h"
#include "anim/Animator.h"
#include "core/ClassRegistry.h"

namespace shadeon {

void registerAnimClasses() {
    registerClass<Animator>();
    registerClass<Animation>();
}

}  // namespace shadeon
