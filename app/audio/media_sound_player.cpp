/*
 * Plays longer sounds through QMediaPlayer and passes the end of the media on as completed.
 * setSource has to come first, because it builds the output and the player; later sources reuse
 * both. A volume set before that is stored and applied when the output is made.
 */
#include "audio/media_sound_player.h"

#include <QAudioDevice>
#include <QMediaDevices>

#include <algorithm>
#include <stdexcept>

namespace tarvex::audio
{

MediaSoundPlayer::MediaSoundPlayer(QObject* parent)
    : SoundPlayer(parent)
{
}

MediaSoundPlayer::~MediaSoundPlayer()
{
    if (m_player) {
        // Disconnected first, so nothing the stop emits reaches an object that is being destroyed.
        m_player->disconnect(this);
        m_player->stop();
    }
}

SoundPlayerFactory MediaSoundPlayer::factory()
{
    return [] { return std::make_unique<MediaSoundPlayer>(); };
}

void MediaSoundPlayer::setVolume(double volume)
{
    m_volume = static_cast<float>(std::clamp(volume, 0.0, 1.0));
    if (m_output) {
        m_output->setVolume(m_volume);
    }
}

void MediaSoundPlayer::setSource(const QUrl& source)
{
    if (!m_player) {
        if (QMediaDevices::audioOutputs().isEmpty()) {
            throw std::runtime_error("no audio output device");
        }
        m_output = std::make_unique<QAudioOutput>();
        m_output->setVolume(m_volume);
        m_player = std::make_unique<QMediaPlayer>();
        // The player does not own the output. m_output is declared before m_player, so it is
        // destroyed after it.
        m_player->setAudioOutput(m_output.get());
        connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia) {
                Q_EMIT completed();
            }
        });
    }
    m_player->setSource(source);
}

void MediaSoundPlayer::play()
{
    if (m_player) {
        // Starts over even after a pause; resume is the call that keeps the position.
        m_player->setPosition(0);
        m_player->play();
    }
}

void MediaSoundPlayer::pause()
{
    if (m_player) {
        m_player->pause();
    }
}

void MediaSoundPlayer::resume()
{
    if (m_player) {
        m_player->play();
    }
}

void MediaSoundPlayer::stop()
{
    if (m_player) {
        m_player->stop();
    }
}

} // namespace tarvex::audio

#include "moc_media_sound_player.cpp"
