/*
 * Stands in for a real player in tests: each control call is logged as text and mirrored in public
 * fields, and no sound is made. The factory hands out such players while keeping weak pointers to
 * them.
 */
#include "recording_sound_player.h"

namespace tarvex::audio::test
{

void RecordingSoundPlayer::setVolume(double value)
{
    calls.append(QStringLiteral("setVolume ") + QString::number(value, 'f', 2));
    volume = value;
}

void RecordingSoundPlayer::setSource(const QUrl& url)
{
    calls.append(QStringLiteral("setSource ") + url.toString());
    source = url;
}

void RecordingSoundPlayer::play()
{
    calls.append(QStringLiteral("play"));
    playing = true;
}

void RecordingSoundPlayer::pause()
{
    calls.append(QStringLiteral("pause"));
    playing = false;
}

void RecordingSoundPlayer::resume()
{
    calls.append(QStringLiteral("resume"));
    playing = true;
}

void RecordingSoundPlayer::stop()
{
    calls.append(QStringLiteral("stop"));
    playing = false;
}

void RecordingSoundPlayer::finish()
{
    // Cleared before the signal, so listeners already see the player stopped.
    playing = false;
    Q_EMIT completed();
}

SoundPlayerFactory RecordingPlayerFactory::factory()
{
    return [this] {
        auto player = std::make_unique<RecordingSoundPlayer>();
        // The caller owns the player; the QPointer kept here turns null when it is deleted, which
        // is what alive() counts.
        m_players.append(player.get());
        return player;
    };
}

int RecordingPlayerFactory::alive() const
{
    int count = 0;
    for (const auto& player : m_players) {
        count += player ? 1 : 0;
    }
    return count;
}

} // namespace tarvex::audio::test

#include "moc_recording_sound_player.cpp"
