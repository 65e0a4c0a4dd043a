/*
 * Plays one music track at a time through a single player, made at the first play and then kept.
 * The completed signal is therefore connected once and calls whichever callback is set at that
 * moment. Failures in play are logged and not passed on to the caller. Before the first play the
 * other controls do nothing.
 */
#include "audio/music_backend.h"

#include "audio/built_in_sounds.h"
#include "audio/error_text.h"
#include "audio/media_sound_player.h"
#include "platform/debug_log.h"

#include <QFileInfo>

#include <stdexcept>

namespace tarvex::audio
{

MusicBackend::MusicBackend(SoundPlayerFactory factory, QObject* parent)
    : QObject(parent)
    , m_factory(factory ? std::move(factory) : MediaSoundPlayer::factory())
{
}

void MusicBackend::play(const MusicTrack& track, double)
{
    try {
        if (!m_player) {
            m_player = m_factory();
            connect(m_player.get(), &SoundPlayer::completed, this, [this] {
                // BreakMusicPlayer sets an empty callback when it is disposed, and calling an
                // empty std::function throws.
                if (m_onComplete) {
                    m_onComplete();
                }
            });
        }
        // Comes before the path checks, so the old track stops even when the new one cannot be
        // played.
        m_player->stop();
        if (track.isAsset) {
            if (!BuiltInSounds::exists(track.path)) {
                throw std::runtime_error("no built-in sound " + track.path.toStdString());
            }
            m_player->setSource(BuiltInSounds::url(track.path));
        } else {
            if (!QFileInfo(track.path).isFile()) {
                throw std::runtime_error("no such file");
            }
            m_player->setSource(QUrl::fromLocalFile(track.path));
        }
        m_player->setVolume(musicVolume);
        m_player->play();
    } catch (...) {
        debugPrint(QStringLiteral("MusicBackend.play(") + track.path + QStringLiteral(") failed: ")
            + currentErrorText());
    }
}

void MusicBackend::pause()
{
    if (m_player) {
        m_player->pause();
    }
}

void MusicBackend::resume()
{
    if (m_player) {
        m_player->resume();
    }
}

void MusicBackend::stop()
{
    if (m_player) {
        m_player->stop();
    }
}

} // namespace tarvex::audio

#include "moc_music_backend.cpp"
