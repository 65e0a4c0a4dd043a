#pragma once

#include "audio/music_track.h"
#include "audio/sound_player.h"

#include <QObject>

#include <functional>
#include <memory>

namespace tarvex::audio
{

// The one music player of a music owner (the simulation, the Academy).
// Music always plays at 0.6.
class MusicBackend : public QObject
{
    Q_OBJECT

public:
    static constexpr double musicVolume = 0.6;

    // Without a factory the music plays through QMediaPlayer.
    explicit MusicBackend(SoundPlayerFactory factory = {}, QObject* parent = nullptr);

    // Stops the player and plays the track from its start; the volume given is not used.
    void play(const MusicTrack& track, double volume);
    void pause();
    void resume();
    void stop();

    // Called each time a track has played to its end.
    void setCompletionCallback(std::function<void()> callback) { m_onComplete = std::move(callback); }

    bool hasPlayer() const { return m_player != nullptr; }

private:
    SoundPlayerFactory m_factory;
    std::unique_ptr<SoundPlayer> m_player;
    std::function<void()> m_onComplete;
};

} // namespace tarvex::audio
