#include "audio/media_sound_player.h"

#include <algorithm>

namespace tarvex::audio
{

MediaSoundPlayer::MediaSoundPlayer(QObject* parent)
    : SoundPlayer(parent)
{
    m_player.setAudioOutput(&m_output);
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia) {
            Q_EMIT completed();
        }
    });
}

SoundPlayerFactory MediaSoundPlayer::factory()
{
    return [] { return std::make_unique<MediaSoundPlayer>(); };
}

void MediaSoundPlayer::setVolume(double volume)
{
    m_output.setVolume(static_cast<float>(std::clamp(volume, 0.0, 1.0)));
}

void MediaSoundPlayer::setSource(const QUrl& source)
{
    m_player.setSource(source);
}

void MediaSoundPlayer::play()
{
    m_player.setPosition(0);
    m_player.play();
}

void MediaSoundPlayer::pause()
{
    m_player.pause();
}

void MediaSoundPlayer::resume()
{
    m_player.play();
}

void MediaSoundPlayer::stop()
{
    m_player.stop();
}

} // namespace tarvex::audio

#include "moc_media_sound_player.cpp"
