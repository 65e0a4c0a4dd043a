#pragma once

#include "audio/sound_player.h"
#include "solo/screen/course_25m_tables.h"
#include "target/competition_phase_25m.h"
#include "target/stage_type_25m.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace tarvex::audio
{
class AnnouncementService;
class AudioCue25m;
} // namespace tarvex::audio

namespace tarvex::target
{
class Course25m;
struct Course25mState;
} // namespace tarvex::target

namespace tarvex::solo
{

class SoloMatch;

// What the start dialog hands back on START: the timing chosen ("timed", "custom" or "free"),
// the marked stage and the custom seconds and shots.
struct Course25mStartChoice {
    QString timing = QStringLiteral("timed");
    target::StageType25m stage = target::StageType25m::precision150s;
    int seconds = 60;
    int shots = 5;
};

// The solo screen's side of a 25 m course: which course runs, the end of a series and of a stage,
// the reactions to the target's phases and the starts and stops of the course bar. The course
// state and its commands are target::Course25m's; this class fills its screen hooks.
class Course25mFlow : public QObject
{
    Q_OBJECT

public:
    Course25mFlow(SoloMatch& match, target::Course25m& course, audio::AnnouncementService* announcer,
        std::function<void()> completeMatch, audio::SoundPlayerFactory cueSounds = {},
        QObject* parent = nullptr);
    ~Course25mFlow() override;

    // Start-up, after the mode detections: the course of the player's primary event, if any. A
    // restored session goes on after its last full match series.
    void detect25mEvent();
    bool is25mEvent() const;

    target::Course25mState& course() const;
    Course25mKey key() const;
    training::MatchMode25m courseMode() const { return key().mode; }

    // The tables for the current event and course mode.
    SeriesRange25m stageSeriesRange(target::StageType25m stage) const;
    target::StageType25m stageForSeries(int series) const;
    int totalSeries() const;
    bool isStageEndSeries(int series) const;

    double currentSeriesTotal() const;
    // Over the run of the current stage; series not shot yet count as nothing.
    double stageScore() const;
    bool hasMatchShots() const;
    // 5 shots, or the custom count; 0 in free practice (no limit).
    int seriesShotLimit() const;

    // The start dialog offers a choice of timing (practice, except a rapid-fire final).
    bool offersTiming() const;
    QList<target::StageType25m> issfStages() const;
    // The course bar's start button starts a sighting rather than a series.
    bool startButtonStartsSighting() const;

    void start25mSeries();
    void start25mSighting();
    // START of the start dialog: the choice applied (when timing is offered), then the start.
    void startFromDialog(bool sighting, const Course25mStartChoice& choice);
    // The course bar's STOP.
    void stop25mSeries();
    // The course bar's start button: asks for the start dialog.
    void requestStart();

    // The end of the current series: totals, and the next series, stage or the end of the match.
    void complete25mStage();
    void on25mPhaseChanged(target::CompetitionPhase25m phase);

    // Made on first use.
    audio::AudioCue25m& cues();

Q_SIGNALS:
    void timingDialogRequested(bool sighting);
    void stageCompleteDialogRequested(
        tarvex::target::StageType25m ended, tarvex::target::StageType25m next, double stageScore);

private:
    double seriesTotal(int index) const;
    void resumeAfterFullSeries();
    void update();

    SoloMatch& m_match;
    target::Course25m& m_course;
    audio::AnnouncementService* m_announcer;
    std::function<void()> m_completeMatch;
    audio::SoundPlayerFactory m_cueSounds;
    std::unique_ptr<audio::AudioCue25m> m_cues;
};

} // namespace tarvex::solo
