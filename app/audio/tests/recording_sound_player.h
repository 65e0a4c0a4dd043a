#pragma once

#include "audio/sound_player.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>

namespace tarvex::audio::test
{

// A player that records what it is told; finish() reports the end of a sound.
class RecordingSoundPlayer : public SoundPlayer
{
    Q_OBJECT

public:
    using SoundPlayer::SoundPlayer;

    void setVolume(double volume) override;
    void setSource(const QUrl& source) override;
    void play() override;
    void pause() override;
    void resume() override;
    void stop() override;

    void finish();

    QStringList calls;
    QUrl source;
    double volume = -1.0;
    bool playing = false;
};

// Makes recording players and keeps a handle on each one it made.
class RecordingPlayerFactory
{
public:
    SoundPlayerFactory factory();

    int created() const { return static_cast<int>(m_players.size()); }
    // Null once the player was released.
    RecordingSoundPlayer* player(int index) const { return m_players.value(index).data(); }
    int alive() const;

private:
    QList<QPointer<RecordingSoundPlayer>> m_players;
};

} // namespace tarvex::audio::test
