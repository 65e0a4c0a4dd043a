/*
 * Adapts QSoundEffect to the SoundPlayer interface and emits completed when a sound runs out by
 * itself. QSoundEffect reports only that playing changed, so m_started tells a natural end from a
 * stop.
 */
#include "audio/effect_sound_player.h"

#include <algorithm>

namespace tarvex::audio
{

EffectSoundPlayer::EffectSoundPlayer(QObject* parent)
    : SoundPlayer(parent)
{
    connect(&m_effect, &QSoundEffect::playingChanged, this, [this] {
        if (!m_effect.isPlaying() && m_started) {
            m_started = false;
            Q_EMIT completed();
        }
    });
}

SoundPlayerFactory EffectSoundPlayer::factory()
{
    return [] { return std::make_unique<EffectSoundPlayer>(); };
}

void EffectSoundPlayer::setVolume(double volume)
{
    m_effect.setVolume(static_cast<float>(std::clamp(volume, 0.0, 1.0)));
}

void EffectSoundPlayer::setSource(const QUrl& source)
{
    m_effect.setSource(source);
}

void EffectSoundPlayer::play()
{
    m_started = true;
    m_effect.play();
}

void EffectSoundPlayer::pause()
{
    stop();
}

void EffectSoundPlayer::resume()
{
    play();
}

void EffectSoundPlayer::stop()
{
    // Cleared before the effect stops, because playingChanged may arrive during the call and would
    // otherwise be taken for a natural end.
    m_started = false;
    m_effect.stop();
}

} // namespace tarvex::audio

#include "moc_effect_sound_player.cpp"
