#pragma once
// Everything a behaviour script needs from the audio module.
#include "audio/AudioClip.h"
#include "audio/AudioClipLoader.h"
#include "audio/AudioOutput.h"
#include "audio/AudioSource.h"
#include "audio/AudioSystem.h"

namespace shadeon {

// Registers the audio component classes with the class registry, so scene files can name them
// (AudioSource).
void registerAudioClasses();

}  // namespace shadeon
