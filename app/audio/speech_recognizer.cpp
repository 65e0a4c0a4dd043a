#include "audio/speech_recognizer.h"
