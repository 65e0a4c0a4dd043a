#pragma once

#include "audio/match_audio_mode.h"
#include "audio/music_backend.h"

#include <QObject>

namespace tarvex::audio
{

// The music of a match's breaks over one music backend: plays only in music mode, resumes the
// loaded track, moves to the next track at the end of one while playing is still wanted.
class BreakMusicPlayer : public QObject
{
    Q_OBJECT

public:
    explicit BreakMusicPlayer(QList<MusicTrack> tracks = builtInBreakTracks(),
        SoundPlayerFactory factory = {}, QObject* parent = nullptr);
    ~BreakMusicPlayer() override;

    void startOrResume();
    void pause();
    void stop();
    // The operator's tracks: when there are any they replace the current ones and the music stops.
    void replaceTracks(const QList<MusicTrack>& tracks);
    void loadOperatorTracks();
    void setMode(MatchAudioMode mode);
    void dispose();

    const QList<MusicTrack>& tracks() const { return m_tracks; }
    int currentIndex() const { return m_index; }
    bool trackLoaded() const { return m_loaded; }
    bool playWanted() const { return m_playWanted; }
    MatchAudioMode mode() const { return m_mode; }
    bool isDisposed() const { return m_disposed; }
    const MusicBackend& backend() const { return m_backend; }

private:
    void trackEnded();
    void playCurrent();

    MusicBackend m_backend;
    QList<MusicTrack> m_tracks;
    int m_index = 0;
    MatchAudioMode m_mode = MatchAudioMode::music;
    bool m_loaded = false;
    bool m_playWanted = false;
    bool m_disposed = false;
};

} // namespace tarvex::audio
