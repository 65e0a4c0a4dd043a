/*
 * Speaks the commands and totals of a 25 m course and sounds its start and stop beeps. The spoken
 * cues are static and keep no state: each checks one flag on the service it is given and then
 * awaits the announcement. The two signals share beep(), which emits cueGiven and then plays from
 * one of two players, made on first use and kept. It reports failure by throwing, and
 * playStartBeep and playStopBeep turn that into a log line, so a missing sound does not interrupt
 * the course.
 */
#include "audio/audio_cue_25m.h"

#include "audio/announcement_service.h"
#include "audio/built_in_sounds.h"
#include "audio/effect_sound_player.h"
#include "audio/error_text.h"
#include "platform/debug_log.h"
#include "target/course_25m_commands.h"

#include <cmath>
#include <stdexcept>

namespace tarvex::audio
{

QString spokenScore(double total)
{
    // Rounding once to whole tenths lets the carry reach the whole part: 95.96 becomes 960 tenths,
    // so whole is 96, digit is 0 and the text is "96".
    const long long tenths = std::llround(total * 10.0);
    const long long whole = tenths / 10;
    const long long digit = std::llabs(tenths % 10);
    if (digit == 0) {
        return QString::number(whole);
    }
    return QString::number(whole) + QStringLiteral(" point ") + QString::number(digit);
}

QString stageName25m(target::StageType25m stage)
{
    return target::stageLabel25m(stage);
}

AudioCue25m::AudioCue25m(SoundPlayerFactory factory, QObject* parent)
    : QObject(parent)
    , m_factory(factory ? std::move(factory) : EffectSoundPlayer::factory())
{
}

AudioCue25m::~AudioCue25m() = default;

QCoro::Task<> AudioCue25m::announceAttention(AnnouncementService& service)
{
    if (service.announceStages()) {
        co_await service.announce(QStringLiteral("Attention"));
    }
}

QCoro::Task<> AudioCue25m::announceStop(AnnouncementService& service)
{
    if (service.announceStages()) {
        co_await service.announce(QStringLiteral("Stop"));
    }
}

QCoro::Task<> AudioCue25m::announceSeriesTotal(AnnouncementService& service, double seriesTotal)
{
    // The series total follows the scores flag, while the stage and match totals below follow the
    // stages flag.
    if (service.announceScores()) {
        co_await service.announce(QStringLiteral("Total ") + spokenScore(seriesTotal));
    }
}

QCoro::Task<> AudioCue25m::announceStageComplete(
    AnnouncementService& service, QString stageName, double stageTotal)
{
    if (service.announceStages()) {
        co_await service.announce(
            stageName + QStringLiteral(" stage complete. Total ") + spokenScore(stageTotal));
    }
}

QCoro::Task<> AudioCue25m::announceMatchComplete(AnnouncementService& service, double matchTotal)
{
    if (service.announceStages()) {
        co_await service.announce(QStringLiteral("Match complete. Final score ") + spokenScore(matchTotal));
    }
}

QCoro::Task<> AudioCue25m::playStartBeep()
{
    try {
        beep(Cue::start);
        debugPrint(QStringLiteral("AudioCue25m: Start beep played"));
    } catch (...) {
        debugPrint(QStringLiteral("AudioCue25m: Error playing start beep: ") + currentErrorText());
    }
    // Makes the function a coroutine. Nothing is awaited, so the beep has been started or logged
    // as failed by the time the caller gets the task.
    co_return;
}

QCoro::Task<> AudioCue25m::playStopBeep()
{
    try {
        beep(Cue::stop);
        debugPrint(QStringLiteral("AudioCue25m: Stop beep played"));
    } catch (...) {
        debugPrint(QStringLiteral("AudioCue25m: Error playing stop beep: ") + currentErrorText());
    }
    co_return;
}

void AudioCue25m::beep(Cue cue)
{
    // The flash goes first, so that the shooter gets the signal even when the sound fails.
    Q_EMIT cueGiven(cue);
    // A reference, so that the player made below is stored in the member and found again at the
    // next beep.
    std::unique_ptr<SoundPlayer>& player = cue == Cue::start ? m_startPlayer : m_stopPlayer;
    const QString asset = cue == Cue::start ? QStringLiteral("sounds/cues/start_beep.wav")
                                            : QStringLiteral("sounds/cues/stop_beep.wav");
    // A missing asset or an empty result from the factory leaves the member null, so the next beep
    // tries the setup again.
    if (!player) {
        if (!BuiltInSounds::exists(asset)) {
            throw std::runtime_error("no built-in sound " + asset.toStdString());
        }
        player = m_factory();
        if (!player) {
            throw std::runtime_error("no audio player");
        }
        player->setSource(BuiltInSounds::url(asset));
        player->setVolume(1.0);
    }
    // A beep that is still sounding is cut off, so the new one is heard from its beginning.
    player->stop();
    player->play();
}

} // namespace tarvex::audio

#include "moc_audio_cue_25m.cpp"
