/*
 * Gives the display text of each break audio mode, and an empty string for a value outside the
 * three.
 */
#include "audio/match_audio_mode.h"

namespace tarvex::audio
{

QString matchAudioModeLabel(MatchAudioMode mode)
{
    switch (mode) {
    case MatchAudioMode::music:
        return QStringLiteral("Music");
    case MatchAudioMode::drums:
        return QStringLiteral("Drums");
    case MatchAudioMode::off:
        return QStringLiteral("Match audio off");
    }
    return {};
}

} // namespace tarvex::audio
