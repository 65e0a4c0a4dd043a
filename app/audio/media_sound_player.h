#pragma once

#include "audio/sound_player.h"

#include <QAudioOutput>
#include <QMediaPlayer>

namespace tarvex::audio
{

// Longer sounds and the operator's own files (MP3, M4A, AAC, WAV) through
// QMediaPlayer; keeps its position while paused.
class MediaSoundPlayer : public SoundPlayer
{
    Q_OBJECT

public:
    explicit MediaSoundPlayer(QObject* parent = nullptr);

    static SoundPlayerFactory factory();

    void setVolume(double volume) override;
    void setSource(const QUrl& source) override;
    void play() override;
    void pause() override;
    void resume() override;
    void stop() override;

private:
    QAudioOutput m_output;
    QMediaPlayer m_player;
};

} // namespace tarvex::audio
