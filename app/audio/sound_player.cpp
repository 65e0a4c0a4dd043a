#include "audio/sound_player.h"

#include "moc_sound_player.cpp"
