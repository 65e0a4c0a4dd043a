#pragma once

#include <QList>
#include <QString>

namespace tarvex::audio
{

// One music track: a built-in sound or a file of the operator's.
struct MusicTrack {
    QString path;
    bool isAsset = false;

    bool operator==(const MusicTrack&) const = default;
};

// The four built-in break tracks, in playing order.
QList<MusicTrack> builtInBreakTracks();

// "Tarvex Music" in the user's documents folder.
QString operatorMusicFolder();

// The operator's tracks (.mp3, .m4a, .wav, .aac, any case), sorted by path.
// Creates the folder when it is missing; never fails.
QList<MusicTrack> loadOperatorMusicTracks();

} // namespace tarvex::audio
