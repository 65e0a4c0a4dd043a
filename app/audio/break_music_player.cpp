/*
 * Runs the break playlist over one music backend. The wish to play and the loaded track are
 * tracked apart: pausing clears only the wish, stopping clears both, and the end of a track clears
 * only the load. The backend's completion callback leads to trackEnded, which moves to the next
 * track and plays it if that is still wanted. A stop leaves m_index alone, so the next start
 * begins the same track again.
 */
#include "audio/break_music_player.h"

#include <algorithm>

namespace tarvex::audio
{

BreakMusicPlayer::BreakMusicPlayer(QList<MusicTrack> tracks, SoundPlayerFactory factory, QObject* parent)
    : QObject(parent)
    , m_backend(std::move(factory))
    , m_tracks(std::move(tracks))
{
    m_backend.setCompletionCallback([this] { trackEnded(); });
}

BreakMusicPlayer::~BreakMusicPlayer()
{
    dispose();
}

void BreakMusicPlayer::startOrResume()
{
    if (m_mode != MatchAudioMode::music || m_tracks.isEmpty() || m_disposed) {
        return;
    }
    m_playWanted = true;
    if (m_loaded) {
        m_backend.resume();
    } else {
        playCurrent();
    }
}

void BreakMusicPlayer::playCurrent()
{
    // Both callers have checked that the list is not empty, which this modulo relies on.
    m_index %= static_cast<int>(m_tracks.size());
    m_loaded = true;
    m_backend.play(m_tracks.at(m_index), MusicBackend::musicVolume);
}

void BreakMusicPlayer::pause()
{
    m_playWanted = false;
    if (m_loaded) {
        m_backend.pause();
    }
}

void BreakMusicPlayer::stop()
{
    m_playWanted = false;
    m_loaded = false;
    m_backend.stop();
}

void BreakMusicPlayer::replaceTracks(const QList<MusicTrack>& tracks)
{
    if (tracks.isEmpty() || m_disposed) {
        return;
    }
    m_tracks = tracks;
    m_index = 0;
    stop();
}

void BreakMusicPlayer::loadOperatorTracks()
{
    replaceTracks(loadOperatorMusicTracks());
}

void BreakMusicPlayer::setMode(MatchAudioMode mode)
{
    if (m_mode == mode) {
        return;
    }
    const bool leavingMusic = m_mode == MatchAudioMode::music;
    m_mode = mode;
    if (leavingMusic && (m_loaded || m_playWanted)) {
        stop();
    }
}

void BreakMusicPlayer::dispose()
{
    if (m_disposed) {
        return;
    }
    stop();
    m_disposed = true;
    m_backend.setCompletionCallback({});
}

void BreakMusicPlayer::trackEnded()
{
    m_loaded = false;
    // With four tracks, index 3 goes back to 0; the lower bound of 1 avoids a modulo by zero when
    // the list is empty.
    m_index = (m_index + 1) % std::max(1, static_cast<int>(m_tracks.size()));
    if (m_playWanted && m_mode == MatchAudioMode::music && !m_disposed && !m_tracks.isEmpty()) {
        playCurrent();
    }
}

} // namespace tarvex::audio

#include "moc_break_music_player.cpp"
