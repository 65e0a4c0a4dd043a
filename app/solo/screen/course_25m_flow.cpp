/*
 * Runs the solo screen's part of a 25 m course: it picks the course at start-up, forwards starts
 * and stops to the target and moves on through series and stages as phases arrive. Course state
 * lives in the target's course object and shots in the match; this class reads and writes both
 * through references. Table lookups get a key rebuilt from that data on each call. A finished
 * series leads from the phase handler to the completion step, which chooses between the end of a
 * sighting, the next series, the next stage and the end of the match. Detection has to come first,
 * as it sets the mode and stage the lookups depend on.
 */
#include "solo/screen/course_25m_flow.h"

#include "audio/announcement_service.h"
#include "audio/audio_cue_25m.h"
#include "platform/app_logger.h"
#include "platform/debug_log.h"
#include "solo/screen/solo_match.h"
#include "target/course_25m.h"
#include "target/course_25m_commands.h"
#include "training/event_type.h"

#include <algorithm>

namespace tarvex::solo
{

using target::CompetitionPhase25m;
using target::StageType25m;
using training::MatchMode25m;

namespace
{

const QString kCourse25mFlowTag = QStringLiteral("HomeScreen");

QString courseModeText(MatchMode25m mode)
{
    switch (mode) {
    case MatchMode25m::match30:
        return QStringLiteral("30-Shot Match");
    case MatchMode25m::match60:
        return QStringLiteral("60-Shot Match");
    default:
        return QStringLiteral("Practice");
    }
}

} // namespace

Course25mFlow::Course25mFlow(SoloMatch& match, target::Course25m& course,
    audio::AnnouncementService* announcer, std::function<void()> completeMatch,
    audio::SoundPlayerFactory cueSounds, QObject* parent)
    : QObject(parent)
    , m_match(match)
    , m_course(course)
    , m_announcer(announcer)
    , m_completeMatch(std::move(completeMatch))
    , m_cueSounds(std::move(cueSounds))
{
}

// Defaulted here rather than in the header, where AudioCue25m is only forward declared and the
// unique_ptr could not delete it.
Course25mFlow::~Course25mFlow() = default;

// The method is const but hands out a mutable reference: the state belongs to the course object,
// so constness of this class does not cover it.
target::Course25mState& Course25mFlow::course() const
{
    return m_course.state();
}

bool Course25mFlow::is25mEvent() const
{
    return course().course25mActive;
}

Course25mKey Course25mFlow::key() const
{
    Course25mKey key;
    key.event = m_match.playerEvent();
    // A mode not set yet counts as practice.
    key.mode = course().matchMode25m.value_or(MatchMode25m::practice);
    // A rapid-fire final needs its own flag because courseModeFor turns a finals session into
    // practice, which alone would give it no fixed length.
    key.rapidFireFinals
        = m_match.mode() == training::MatchMode::finals && key.event == training::EventType::rapidFire25m;
    return key;
}

void Course25mFlow::detect25mEvent()
{
    const std::optional<training::EventType> event = m_match.playerEvent();
    target::Course25mState& state = course();
    // Without a 25 m event only this flag is written; the other course fields keep their values.
    state.course25mActive = event && training::is25mEvent(*event);
    if (!state.course25mActive) {
        return;
    }
    AppLogger::log(QStringLiteral("25m event detected: ") + training::valueName(*event), kCourse25mFlowTag);
    const MatchMode25m mode = courseModeFor(m_match.mode());
    state.matchMode25m = mode;
    state.coursePhase = CompetitionPhase25m::idle;
    state.countdownSeconds = 0;
    // Series numbers in the course state start at 1, while the match's series list is indexed from
    // 0.
    state.seriesNumber = 1;
    state.seriesShots = 0;
    state.sightingActive = false;
    state.freeFire = false;
    state.customTiming = false;
    state.customGreenTime = 60;
    state.customShotCount = 5;
    state.stage = initialStage25m(*event, m_match.mode() == training::MatchMode::finals);
    debugPrint(QStringLiteral("25m Mode: ") + courseModeText(mode) + QStringLiteral(", Event: ")
        + training::valueName(*event) + QStringLiteral(", Initial Stage: ")
        + target::stageLabel25m(state.stage));
    // Comes after the initial stage is set, because stageForSeries falls back on that stage in
    // modes without a table.
    if (m_match.state.restoredFromSession) {
        resumeAfterFullSeries();
    }
    update();
}

// The course state is not stored: a restored session goes on after its last full match series.
void Course25mFlow::resumeAfterFullSeries()
{
    const QList<training::Series>& series = m_match.state.series;
    // The scan runs to the end and keeps the last series with five or more shots, so a short
    // series in between does not stop it.
    int lastFull = -1;
    for (int i = 0; i < series.size(); ++i) {
        if (series[i].shots.size() >= 5) {
            lastFull = i;
        }
    }
    if (lastFull < 0) {
        return;
    }
    target::Course25mState& state = course();
    // lastFull is an index, so its series number is lastFull + 1 and the next one lastFull + 2.
    // With three full series in the 30-shot sport pistol course, lastFull is 2 and shooting
    // resumes at series 4, the first rapid one. With all six full, 7 is cut back to 6.
    state.seriesNumber = std::min(lastFull + 2, totalSeries());
    state.stage = stageForSeries(state.seriesNumber);
}

SeriesRange25m Course25mFlow::stageSeriesRange(StageType25m stage) const
{
    return stageSeriesRange25m(key(), stage, course().seriesNumber);
}

StageType25m Course25mFlow::stageForSeries(int series) const
{
    return stageForSeries25m(key(), series, course().stage);
}

int Course25mFlow::totalSeries() const
{
    return totalSeries25m(key());
}

bool Course25mFlow::isStageEndSeries(int series) const
{
    return isStageEndSeries25m(key(), series, course().stage);
}

// Takes an index from 0. An index outside the list counts as 0.0, so callers may ask for a series
// that has not begun.
double Course25mFlow::seriesTotal(int index) const
{
    const QList<training::Series>& series = m_match.state.series;
    if (index < 0 || index >= series.size()) {
        return 0.0;
    }
    return series[index].decimalTotalScore;
}

double Course25mFlow::currentSeriesTotal() const
{
    return seriesTotal(m_match.state.currentSeriesIndex);
}

double Course25mFlow::stageScore() const
{
    const SeriesRange25m range = stageSeriesRange(course().stage);
    // Cuts the run to the series that exist, which also keeps the open practice range of 1-999
    // short. For a run of 4-6 with five series present, last is 5 and the loop adds the totals at
    // indexes 3 and 4.
    const int last = std::min(range.last, static_cast<int>(m_match.state.series.size()));
    double total = 0.0;
    for (int j = range.first; j <= last; ++j) {
        total += seriesTotal(j - 1);
    }
    return total;
}

bool Course25mFlow::hasMatchShots() const
{
    const QList<training::Series>& series = m_match.state.series;
    return std::any_of(
        series.cbegin(), series.cend(), [](const training::Series& s) { return !s.shots.isEmpty(); });
}

int Course25mFlow::seriesShotLimit() const
{
    const target::Course25mState& state = course();
    // Free practice is tested first, so it wins over a custom shot count.
    if (state.freeFire) {
        return 0;
    }
    return state.customTiming ? state.customShotCount : 5;
}

bool Course25mFlow::offersTiming() const
{
    const Course25mKey k = key();
    return k.mode == MatchMode25m::practice && !k.rapidFireFinals;
}

QList<StageType25m> Course25mFlow::issfStages() const
{
    return issfStages25m(m_match.playerEvent());
}

// A sighting is offered only before the match proper: once any series holds a shot, the button
// starts a series even if the course is still at series 1.
bool Course25mFlow::startButtonStartsSighting() const
{
    const target::Course25mState& state = course();
    return courseMode() != MatchMode25m::practice && state.seriesNumber == 1 && !state.sightingActive
        && !hasMatchShots();
}

void Course25mFlow::start25mSeries()
{
    m_course.start25mSeries();
    update();
}

void Course25mFlow::start25mSighting()
{
    m_course.send25mSightingStart();
    update();
}

void Course25mFlow::startFromDialog(bool sighting, const Course25mStartChoice& choice)
{
    // Where the dialog offers no timing, the choice is ignored and the course keeps its own stage
    // and timing.
    if (offersTiming()) {
        target::Course25mState& state = course();
        if (choice.timing == QLatin1String("free")) {
            state.freeFire = true;
            state.customTiming = false;
        } else if (choice.timing == QLatin1String("custom")) {
            state.freeFire = false;
            state.customTiming = true;
            state.customGreenTime = choice.seconds;
            // Keeps a custom series between 1 and 5 shots: 0 becomes 1 and 8 becomes 5.
            state.customShotCount = std::clamp(choice.shots, 1, 5);
        } else {
            // Any other timing text lands here and runs the marked stage. Each branch sets both
            // flags, so a free or custom choice from an earlier start does not linger.
            state.freeFire = false;
            state.customTiming = false;
            state.stage = choice.stage;
        }
        update();
    }
    if (sighting) {
        start25mSighting();
    } else {
        start25mSeries();
    }
}

// Leaves the series number as it is here, so a stop does not count as a completed series.
void Course25mFlow::stop25mSeries()
{
    m_course.sendStop();
    course().coursePhase = CompetitionPhase25m::stopped;
    update();
}

void Course25mFlow::requestStart()
{
    Q_EMIT timingDialogRequested(startButtonStartsSighting());
}

void Course25mFlow::complete25mStage()
{
    target::Course25mState& state = course();
    if (state.sightingActive) {
        // The end of a sighting: no series total and the series to shoot stays the same.
        state.seriesShots = 0;
        update();
        return;
    }
    // Spoken before the course moves on, while the match's current series is the one just shot.
    if (m_announcer) {
        audio::AudioCue25m::announceSeriesTotal(*m_announcer, currentSeriesTotal());
    }
    // In practice the total is 999, so this end is reached in a match or a rapid-fire final; the
    // final ends after series 12.
    if (state.seriesNumber >= totalSeries()) {
        AppLogger::log(QStringLiteral("25m match complete"), kCourse25mFlowTag);
        state.coursePhase = CompetitionPhase25m::matchComplete;
        update();
        if (m_announcer) {
            audio::AudioCue25m::announceMatchComplete(*m_announcer, m_match.state.totalDecimalScore);
        }
        // Runs last, when the phase already reads matchComplete and the screen has been asked to
        // update.
        if (m_completeMatch) {
            m_completeMatch();
        }
        return;
    }
    // Practice and rapid-fire finals have an open range ending at 999, so they take this path
    // after a series and keep their stage.
    if (!isStageEndSeries(state.seriesNumber)) {
        state.coursePhase = CompetitionPhase25m::seriesComplete;
        state.seriesNumber += 1;
        state.seriesShots = 0;
        update();
        return;
    }
    const int nextSeries = state.seriesNumber + 1;
    // Kept in a local because state.stage is overwritten below, before the signal reports which
    // stage ended.
    const StageType25m ended = state.stage;
    const StageType25m next = stageForSeries(nextSeries);
    m_course.changeStage(next);
    // stageScore reads the stage and series number from the course state, so it has to be taken
    // before both are advanced below.
    const double score = stageScore();
    if (m_announcer) {
        audio::AudioCue25m::announceStageComplete(*m_announcer, target::stageLabel25m(ended), score);
    }
    state.coursePhase = CompetitionPhase25m::stageComplete;
    state.seriesNumber = nextSeries;
    state.stage = next;
    state.sightingActive = false;
    update();
    Q_EMIT stageCompleteDialogRequested(ended, next, score);
}

void Course25mFlow::on25mPhaseChanged(CompetitionPhase25m phase)
{
    switch (phase) {
    case CompetitionPhase25m::red:
        if (m_announcer) {
            audio::AudioCue25m::announceAttention(*m_announcer);
        }
        break;
    case CompetitionPhase25m::green:
        cues().playStartBeep();
        break;
    case CompetitionPhase25m::seriesComplete:
        // The beep and the stop call come before complete25mStage, which announces the series
        // total.
        cues().playStopBeep();
        if (m_announcer) {
            audio::AudioCue25m::announceStop(*m_announcer);
        }
        complete25mStage();
        break;
    default:
        break;
    }
}

audio::AudioCue25m& Course25mFlow::cues()
{
    if (!m_cues) {
        m_cues = std::make_unique<audio::AudioCue25m>(m_cueSounds);
    }
    return *m_cues;
}

// Course state is written through a plain reference that notifies nobody, so code that changes it
// has to end in this call for the screen to follow.
void Course25mFlow::update()
{
    m_match.requestUpdate();
}

} // namespace tarvex::solo

#include "moc_course_25m_flow.cpp"
