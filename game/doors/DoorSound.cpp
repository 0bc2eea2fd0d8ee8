#include "doors/DoorSound.h"

void DoorSound::Play(const std::string&) {}
