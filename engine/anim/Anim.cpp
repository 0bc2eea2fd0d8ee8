#include "anim/Anim.h"

#include "anim/Animator.h"
#include "core/ClassRegistry.h"

namespace shadeon {

void registerAnimClasses() { registerClass<Animator>(); }

}  // namespace shadeon
