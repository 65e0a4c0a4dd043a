#pragma once

#include "audio/sound_player.h"

#include <QSoundEffect>

namespace tarvex::audio
{

// A short WAV sound through QSoundEffect, for low latency. Pausing stops it.
class EffectSoundPlayer : public SoundPlayer
{
    Q_OBJECT

public:
    explicit EffectSoundPlayer(QObject* parent = nullptr);

    static SoundPlayerFactory factory();

    void setVolume(double volume) override;
    void setSource(const QUrl& source) override;
    void play() override;
    void pause() override;
    void resume() override;
    void stop() override;

private:
    QSoundEffect m_effect;
    bool m_started = false;
};

} // namespace tarvex::audio
