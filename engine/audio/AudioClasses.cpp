/*
 * Adds AudioSource to the class registry, the one class registered here.
 */
#include "audio/Audio.h"
#include "core/ClassRegistry.h"

namespace shadeon {

void registerAudioClasses() { registerClass<AudioSource>(); }

}  // namespace shadeon
