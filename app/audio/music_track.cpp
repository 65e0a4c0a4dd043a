/*
 * Builds the lists of break tracks, from the built-in sounds or from the operator's music folder.
 * isAsset tells MusicBackend whether the path names a built-in sound or a local file. An empty
 * operator list can mean a folder just created, one without matching files, or a logged failure;
 * BreakMusicPlayer then keeps its current tracks.
 */
#include "audio/music_track.h"

#include "audio/error_text.h"
#include "platform/debug_log.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace tarvex::audio
{

QList<MusicTrack> builtInBreakTracks()
{
    QList<MusicTrack> tracks;
    for (int i = 1; i <= 4; ++i) {
        tracks.append({ QStringLiteral("sounds/music/break_track_%1.wav").arg(i), true });
    }
    return tracks;
}

QString operatorMusicFolder()
{
    return QDir(Paths::documents()).filePath(QStringLiteral("Tarvex Music"));
}

QList<MusicTrack> loadOperatorMusicTracks()
{
    try {
        const QString path = operatorMusicFolder();
        QDir folder(path);
        if (!folder.exists()) {
            if (!QDir().mkpath(path)) {
                throw std::runtime_error("cannot create " + path.toStdString());
            }
            return {};
        }
        static const QStringList extensions { QStringLiteral("mp3"), QStringLiteral("m4a"),
            QStringLiteral("wav"), QStringLiteral("aac") };
        QStringList paths;
        const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            // The suffix is the part after the last dot: "Finale.MP3" gives "mp3" and is taken,
            // "song.wav.txt" gives "txt" and is not.
            if (entry.isFile() && extensions.contains(entry.suffix().toLower())) {
                paths.append(entry.absoluteFilePath());
            }
        }
        // Compares character by character, so "10.mp3" plays before "2.mp3".
        std::sort(paths.begin(), paths.end());
        QList<MusicTrack> tracks;
        for (const QString& file : paths) {
            tracks.append({ file, false });
        }
        return tracks;
    } catch (...) {
        debugPrint(QStringLiteral("loadOperatorMusicTracks failed: ") + currentErrorText());
    }
    return {};
}

} // namespace tarvex::audio
