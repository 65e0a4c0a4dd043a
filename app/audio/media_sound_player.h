#pragma once

#include "audio/sound_player.h"

#include <QAudioOutput>
#include <QMediaPlayer>

#include <memory>

namespace tarvex::audio
{

// Longer sounds and the operator's own files (MP3, M4A, AAC, WAV) through
// QMediaPlayer; keeps its position while paused.
// Qt's media back ends crash the process when they play with no audio output
// at all, so the player is made only once an output exists: setSource throws
// (std::runtime_error) without one, and the other calls do nothing.
class MediaSoundPlayer : public SoundPlayer
{
    Q_OBJECT

public:
    explicit MediaSoundPlayer(QObject* parent = nullptr);
    ~MediaSoundPlayer() override;

    static SoundPlayerFactory factory();

    void setVolume(double volume) override;
    void setSource(const QUrl& source) override;
    void play() override;
    void pause() override;
    void resume() override;
    void stop() override;

private:
    float m_volume = 1.0F;
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};

} // namespace tarvex::audio
