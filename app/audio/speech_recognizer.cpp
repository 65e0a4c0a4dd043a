#include "audio/speech_recognizer.h"

#include "moc_speech_recognizer.cpp"
