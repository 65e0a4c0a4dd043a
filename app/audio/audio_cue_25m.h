#pragma once

#include "audio/sound_player.h"
#include "target/stage_type_25m.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <memory>

namespace tarvex::audio
{

class AnnouncementService;

// "95" for 95.0 and "95 point 3" for 95.3: the total rounded to one decimal place.
QString spokenScore(double total);

// The name a stage is spoken with: "Sighting", "150 Seconds", "Precision (4 min)", ...
QString stageName25m(target::StageType25m stage);

// The cues of a 25 m course on the solo screen: spoken commands and totals
// through the announcer, and the start and stop signals. The signals are
// beeps (a short high one for start, a longer low one for stop), and
// cueGiven lets a view that shows the course flash with them.
class AudioCue25m : public QObject
{
    Q_OBJECT

public:
    enum class Cue { start, stop };
    Q_ENUM(Cue)

    // Without a factory the beeps play through QSoundEffect.
    explicit AudioCue25m(SoundPlayerFactory factory = {}, QObject* parent = nullptr);
    ~AudioCue25m() override;

    // Each spoken cue is silent while its flag on the service is off.
    static QCoro::Task<> announceAttention(AnnouncementService& service);
    static QCoro::Task<> announceStop(AnnouncementService& service);
    static QCoro::Task<> announceSeriesTotal(AnnouncementService& service, double seriesTotal);
    static QCoro::Task<> announceStageComplete(
        AnnouncementService& service, QString stageName, double stageTotal);
    static QCoro::Task<> announceMatchComplete(AnnouncementService& service, double matchTotal);

    QCoro::Task<> playStartBeep();
    QCoro::Task<> playStopBeep();

Q_SIGNALS:
    void cueGiven(tarvex::audio::AudioCue25m::Cue cue);

private:
    void beep(Cue cue);

    SoundPlayerFactory m_factory;
    std::unique_ptr<SoundPlayer> m_startPlayer;
    std::unique_ptr<SoundPlayer> m_stopPlayer;
};

} // namespace tarvex::audio
