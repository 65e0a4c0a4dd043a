#include "audio/sound_player.h"
