/*
 * Runs a solo final as a state machine that speaks its commands and counts shots, series and
 * seconds. START follows a LOAD after 10 seconds and opens a clock; a completed shot or an expired
 * clock then leads to a break, the next LOAD or the next phase. Two timers carry this: a
 * one-second tick for the clock or break under way, and a single delayed call for the START still
 * due. The step decides which clock runs, so the remaining time must be set before a step with a
 * clock is entered.
 */
#include "modes/solo_finals.h"

#include "platform/debug_log.h"

#include <QDateTime>

#include <algorithm>

namespace tarvex::modes
{

namespace
{

using std::chrono::seconds;

constexpr seconds kFinalsLoadToStart { 10 };
constexpr seconds kFinalsSeriesClock { 250 };
constexpr seconds kFinalsShotClock { 50 };
constexpr seconds kFinalsLongBreak { 60 };
constexpr seconds kFinalsShortBreak { 30 };
constexpr int kFinalsFirstStageShots = 5;
constexpr int kFinalsEliminationShots = 2;
// Series indexes count from zero: 0 and 1 make up the first stage, 2 to 8 the elimination series,
// which are spoken as Series 3 to Series 9.
constexpr int kFinalsLastSeriesIndex = 8;

QString finalsPhaseLine(SoloFinalsPhase phase)
{
    switch (phase) {
    case SoloFinalsPhase::sighting:
        return QStringLiteral("5 minute sighting time... START");
    case SoloFinalsPhase::firstStage:
        return QStringLiteral("First stage competition");
    case SoloFinalsPhase::secondStage:
        return QStringLiteral("Second stage competition begins");
    case SoloFinalsPhase::completed:
        return QStringLiteral("Finals completed");
    }
    return {};
}

// Separates the clocks the shooter fires or sights against from the breaks. When one of these runs
// out the time is up; when a break runs out, a LOAD or the end of the final follows.
bool isPhaseClockKind(const QString& kind)
{
    return kind == QLatin1String("phase") || kind == QLatin1String("series") || kind == QLatin1String("shot");
}

bool isBreakStep(SoloFinalsStep step)
{
    return step == SoloFinalsStep::seriesBreak || step == SoloFinalsStep::stageBreak
        || step == SoloFinalsStep::eliminationBreak || step == SoloFinalsStep::shotBreak;
}

// The clock a step runs, by the phase it is in; "none" for a step without one.
QString stepTimerKind(SoloFinalsPhase phase, SoloFinalsStep step)
{
    // enterStep starts a timer for any answer but "none", so a new step that needs a clock has to
    // be given a kind here and a branch in timerComplete.
    switch (step) {
    case SoloFinalsStep::idle:
    case SoloFinalsStep::firstLoad:
    case SoloFinalsStep::load:
        return QStringLiteral("none");
    case SoloFinalsStep::sightingClock:
        return QStringLiteral("phase");
    // Both steps run the same clock: "started" shows the START flag, "firing" is the state after a
    // shot. The first stage times a whole series, the second a single shot.
    case SoloFinalsStep::started:
    case SoloFinalsStep::firing:
        return phase == SoloFinalsPhase::firstStage ? QStringLiteral("series") : QStringLiteral("shot");
    case SoloFinalsStep::seriesBreak:
        return QStringLiteral("seriesBreak");
    case SoloFinalsStep::stageBreak:
        return QStringLiteral("stageBreak");
    case SoloFinalsStep::eliminationBreak:
        return QStringLiteral("eliminationBreak");
    case SoloFinalsStep::shotBreak:
        return QStringLiteral("shotBreak");
    }
    return QStringLiteral("none");
}

} // namespace

SoloFinalsState SoloFinalsState::at(SoloFinalsPhase phase, seconds duration, SoloFinalsStep step)
{
    // The flags are derived from the step alone, so they cannot contradict it. The steps firstLoad
    // and firing set none of the three.
    SoloFinalsState state;
    state.phase = phase;
    state.phaseDuration = duration;
    state.step = step;
    state.isBreak = isBreakStep(step);
    state.loadShown = step == SoloFinalsStep::load;
    state.startShown = step == SoloFinalsStep::started;
    return state;
}

seconds soloFinalsPhaseClock(SoloFinalsPhase phase)
{
    // For the two competition stages this is the clock of one series or one shot, not the length
    // of the whole stage.
    switch (phase) {
    case SoloFinalsPhase::sighting:
        return seconds(300);
    case SoloFinalsPhase::firstStage:
        return kFinalsSeriesClock;
    case SoloFinalsPhase::secondStage:
        return kFinalsShotClock;
    case SoloFinalsPhase::completed:
        return seconds(0);
    }
    return seconds(0);
}

SoloFinalsLogTexts SoloFinalsLogTexts::lane()
{
    // The numbered placeholders are filled by arg() at the place of use, so a changed text must
    // keep the same ones: shotCompleted takes shot index, series number and shots in the series,
    // in that order.
    SoloFinalsLogTexts t;
    t.prefix = QStringLiteral("[SoloFinals] ");
    t.resettingSeries = QStringLiteral("Resetting series index to 0 for first stage - Series 1");
    t.startingFirstStage = QStringLiteral("Starting first stage - Series 1");
    t.startingSecondStage = QStringLiteral("Starting second stage - Series 3 (elimination rounds)");
    t.notifyingAdvance = QStringLiteral("Notifying UI to advance to series %1");
    t.breakEnded = QStringLiteral("Break ended, starting Series %1 with LOAD command");
    t.seriesBreak = QStringLiteral("60-second break before Series %1");
    t.shotCompleted
        = QStringLiteral("Shot completed. Current shot index: %1, Series: %2, Shots in current series: %3");
    t.seriesCompleted = QStringLiteral("Series %1 completed (shot %2). Moving to next series or stage.");
    t.movingToSeries2 = QStringLiteral("Moving to Series 2 after 60-second break");
    t.firstStageCompleted = QStringLiteral("First stage completed. Moving to second stage (Series 3)");
    t.eliminationCompleted = QStringLiteral(
        "Elimination series %1 completed with 2 shots. Controller advancing for break timing.");
    return t;
}

SoloFinalsLogTexts SoloFinalsLogTexts::soloScreen()
{
    const QString fix = QStringLiteral("CRITICAL FIX: ");
    // Starts from the lane's texts and changes only what differs, so a text not touched here, such
    // as eliminationCompleted, stays the same in both. The common prefix is cleared because these
    // texts carry their own wording.
    SoloFinalsLogTexts t = lane();
    t.prefix.clear();
    t.resettingSeries = fix + t.resettingSeries;
    t.startingFirstStage = fix + QStringLiteral("Starting first stage - Series 1 with proper announcement");
    t.startingSecondStage = fix + t.startingSecondStage;
    t.notifyingAdvance = QStringLiteral("Finals controller: Notifying UI to advance to series %1");
    t.breakEnded = fix + t.breakEnded;
    t.seriesBreak = fix + t.seriesBreak;
    t.shotCompleted = fix + t.shotCompleted;
    t.seriesCompleted = fix + t.seriesCompleted;
    t.movingToSeries2 = fix + t.movingToSeries2;
    t.firstStageCompleted = fix + t.firstStageCompleted;
    t.logsTicks = true;
    return t;
}

QString finalsMedalLine(int place)
{
    switch (place) {
    case 1:
        return QStringLiteral("You won the final. Gold medal.");
    case 2:
        return QStringLiteral("Silver medal. You finished second of 8.");
    case 3:
        return QStringLiteral("Bronze medal. You finished third of 8.");
    default:
        // The "th" ending suits the places left over in a final of eight, 4 to 8: place 4 gives
        // "You finished 4th of 8."
        return QStringLiteral("You finished %1th of 8.").arg(place);
    }
}

// Construction starts no clock. The final stands still until updatePhase or resumeFromShots is
// called.
SoloFinals::SoloFinals(
    AnnounceSink announce, ModeTimerSource& timers, SoloFinalsLogTexts texts, QObject* parent)
    : QObject(parent)
    , m_announce(std::move(announce))
    , m_timers(timers)
    , m_texts(std::move(texts))
{
}

SoloFinals::~SoloFinals()
{
    dispose();
}

// May run more than once, as the destructor calls it again after an explicit call. Once the flag
// is set, the methods that move the final forward return at once, so no later shot or skip can
// start a timer again.
void SoloFinals::dispose()
{
    m_disposed = true;
    cancelTimer();
    cancelDelayedStart();
}

void SoloFinals::log(const QString& text) const
{
    debugPrint(m_texts.prefix + text);
}

void SoloFinals::speak(const QString& text)
{
    // An empty sink is allowed and makes the final silent; the clocks run the same.
    if (m_announce) {
        m_announce(text);
    }
}

void SoloFinals::replaceState(const SoloFinalsState& state)
{
    // The state is stored before the signal, so a slot that reads it back sees the new one. The
    // signal goes out even when nothing changed.
    m_state = state;
    Q_EMIT stateChanged();
}

void SoloFinals::setRemaining(seconds remaining)
{
    m_remaining = remaining;
    Q_EMIT remainingChanged();
}

void SoloFinals::setShowSightingShots(bool show)
{
    if (show == m_showSightingShots) {
        return;
    }
    m_showSightingShots = show;
    Q_EMIT showSightingShotsChanged(show);
}

void SoloFinals::cancelTimer()
{
    m_timer.reset();
}

QString SoloFinals::timerKind() const
{
    // Answers "none" as soon as the timer is cancelled, whatever the step. A caller that needs the
    // kind afterwards has to read it first, as tick does.
    return m_timer ? stepTimerKind(m_state.phase, m_state.step) : QStringLiteral("none");
}

// The single way from step to step: the old clock stops, the flags follow the new step, and a
// clock starts if the step has one. It leaves m_remaining alone, so callers set the time first;
// leaving it unset is how a series clock runs on after a shot.
void SoloFinals::enterStep(SoloFinalsStep step)
{
    cancelTimer();
    replaceState(SoloFinalsState::at(m_state.phase, m_state.phaseDuration, step));
    if (stepTimerKind(m_state.phase, step) != QLatin1String("none")) {
        startTimer();
    }
}

void SoloFinals::cancelDelayedStart()
{
    m_delayedStart.reset();
}

// Rebuilds the counters from the number of match shots already fired and goes straight to a LOAD,
// without the phase announcement or a break. The clock is not restored: the next START opens a
// full one.
void SoloFinals::resumeFromShots(int matchShots)
{
    if (m_disposed) {
        return;
    }
    constexpr int firstStageShots = 2 * kFinalsFirstStageShots;
    // 10 shots in the first stage and 7 x 2 in the second make 24; from there on the final is
    // over.
    constexpr int allShots = firstStageShots + 7 * kFinalsEliminationShots;
    if (matchShots >= allShots) {
        updatePhase(SoloFinalsPhase::completed);
        return;
    }
    // A negative count is treated as no shots fired.
    const int fired = std::max(0, matchShots);
    SoloFinalsPhase phase = SoloFinalsPhase::firstStage;
    if (fired < firstStageShots) {
        // Seven shots give series index 1 with 2 shots in the series, so the final resumes in
        // Series 2 with three to go.
        m_seriesIndex = fired / kFinalsFirstStageShots;
        m_shotsInSeries = fired % kFinalsFirstStageShots;
        m_shotIndex = m_shotsInSeries;
    } else {
        phase = SoloFinalsPhase::secondStage;
        const int eliminated = fired - firstStageShots;
        // Thirteen shots leave 3 after the first stage: series index 2 + 3 / 2 = 3 with 3 % 2 = 1
        // shot, so the second shot of Series 4 comes next. The shot index becomes 3, as it counts
        // through the whole second stage.
        m_seriesIndex = 2 + eliminated / kFinalsEliminationShots;
        m_shotsInSeries = eliminated % kFinalsEliminationShots;
        m_shotIndex = eliminated;
    }
    log(QStringLiteral("Updating phase to: ") + training::toStoredName(phase));
    cancelTimer();
    cancelDelayedStart();
    if (m_state.phase == SoloFinalsPhase::sighting) {
        setShowSightingShots(false);
    }
    replaceState(SoloFinalsState::at(phase, soloFinalsPhaseClock(phase), SoloFinalsStep::idle));
    Q_EMIT phaseEntered(phase);
    setRemaining(m_state.phaseDuration);
    issueLoad();
}

// Every change of phase except a resume comes through here. Clocks of the old phase stop first,
// then the state changes and is announced, and last the new phase starts its own first step.
void SoloFinals::updatePhase(SoloFinalsPhase phase)
{
    if (m_disposed) {
        return;
    }
    log(QStringLiteral("Updating phase to: ") + training::toStoredName(phase));
    cancelTimer();
    // A START still due belongs to the phase being left.
    cancelDelayedStart();
    if (m_state.phase == SoloFinalsPhase::sighting && phase != SoloFinalsPhase::sighting) {
        setShowSightingShots(false);
    }
    // The counters are cleared before the state signals go out, because badge() reads them and a
    // slot may ask for it at once.
    if (phase == SoloFinalsPhase::firstStage) {
        log(m_texts.resettingSeries);
        m_seriesIndex = 0;
        m_shotsInSeries = 0;
        m_shotIndex = 0;
    }
    replaceState(SoloFinalsState::at(phase, soloFinalsPhaseClock(phase), SoloFinalsStep::idle));
    Q_EMIT phaseEntered(phase);
    speak(finalsPhaseLine(phase));
    // Has to precede the switch: the sighting clock starts there and counts down from this value.
    setRemaining(m_state.phaseDuration);
    switch (phase) {
    case SoloFinalsPhase::sighting:
        enterStep(SoloFinalsStep::sightingClock);
        break;
    case SoloFinalsPhase::firstStage:
        log(m_texts.startingFirstStage);
        m_seriesIndex = 0;
        m_shotsInSeries = 0;
        m_shotIndex = 0;
        // This first LOAD sets no flag: the shooter may already fire.
        enterStep(SoloFinalsStep::firstLoad);
        // This LOAD is spoken here and not through issueLoad, so no seriesAdvanced is emitted for
        // the first series; listeners learn of it from phaseEntered.
        speak(QStringLiteral("For the first competition series, Series 1, LOAD"));
        // Called after phase and series are set, because it remembers both for the START.
        scheduleStart();
        break;
    case SoloFinalsPhase::secondStage:
        log(m_texts.startingSecondStage);
        // From here the shot index runs on through all elimination series, whereas in the first
        // stage it restarts with each series.
        m_shotIndex = 0;
        m_seriesIndex = 2;
        m_shotsInSeries = 0;
        startBreak(
            SoloFinalsStep::stageBreak, kFinalsLongBreak, QStringLiteral("Break before elimination rounds"));
        break;
    case SoloFinalsPhase::completed:
        break;
    }
}

void SoloFinals::startTimer()
{
    // The kind is read from the state, so the new step must already be in place when this is
    // called.
    const QString kind = stepTimerKind(m_state.phase, m_state.step);
    log(QStringLiteral("Starting ") + kind + QStringLiteral(" timer with ")
        + QString::number(m_remaining.count()) + QStringLiteral("s"));
    m_timer = m_timers.every(std::chrono::seconds(1), [this] { tick(); });
}

void SoloFinals::tick()
{
    // Read before anything can cancel the timer, since timerKind() would answer "none" after that.
    const QString kind = timerKind();
    setRemaining(m_remaining - seconds(1));
    if (m_texts.logsTicks) {
        log(kind + QStringLiteral(" timer: ") + QString::number(std::max<qint64>(0, m_remaining.count()))
            + QStringLiteral("s remaining"));
    }
    // The test is for exactly 30, so the warning is spoken once, on the 270th tick of the 300
    // second sighting time.
    if (isPhaseClockKind(kind) && !m_state.isBreak && m_state.phase == SoloFinalsPhase::sighting
        && m_remaining == seconds(30)) {
        speak(QStringLiteral("30 seconds remaining in sighting time"));
    }
    if (m_remaining <= seconds(0)) {
        // Cancelled before timerComplete, because that call may start the next clock in the same
        // m_timer; cancelling afterwards would stop the new one.
        cancelTimer();
        setRemaining(seconds(0));
        timerComplete(kind);
    }
}

void SoloFinals::timerComplete(const QString& kind)
{
    log(QStringLiteral("Timer complete: ") + kind);
    if (isPhaseClockKind(kind)) {
        phaseTimeUp();
    } else if (kind == QLatin1String("seriesBreak")) {
        // The break ends in the LOAD that follows it: one step, so no flag of the break stays behind.
        log(m_texts.breakEnded.arg(m_seriesIndex + 1));
        issueLoad();
    } else if (kind == QLatin1String("shotBreak")) {
        // After this break the index still names the finished series, so it moves on here: 2
        // becomes 3 and "Series 4, LOAD" follows. The other breaks leave it alone, as it already
        // names the series to be loaded.
        ++m_seriesIndex;
        // A last series that ended by timeout still takes its break, so the index can reach 9 here
        // and end the final.
        if (m_seriesIndex > kFinalsLastSeriesIndex) {
            updatePhase(SoloFinalsPhase::completed);
            return;
        }
        issueLoad();
    } else if (kind == QLatin1String("stageBreak") || kind == QLatin1String("eliminationBreak")) {
        issueLoad();
    }
}

void SoloFinals::issueLoad()
{
    // One START per LOAD: one still due from an earlier LOAD would start this series early.
    cancelDelayedStart();
    enterStep(SoloFinalsStep::load);
    // The spoken number is one above the index. The signal further down carries the index itself,
    // counted from zero.
    const int n = m_seriesIndex + 1;
    QString line;
    if (m_state.phase == SoloFinalsPhase::firstStage) {
        line = QStringLiteral("For Series %1, LOAD").arg(n);
    } else if (m_shotsInSeries == 0) {
        line = QStringLiteral("Series %1, LOAD").arg(n);
    } else {
        // The second shot of an elimination series belongs to a series already named, so only the
        // command is spoken. seriesAdvanced is emitted for it all the same, with an unchanged
        // index, so listeners must cope with a repeat.
        line = QStringLiteral("LOAD");
    }
    speak(line);
    log(QStringLiteral("LOAD command issued: ") + line);
    Q_EMIT seriesAdvanced(m_seriesIndex);
    log(m_texts.notifyingAdvance.arg(n));
    scheduleStart();
}

// START follows its LOAD after 10 s, for that LOAD's series only: a series the shooter finished
// before START (five quick shots after the first LOAD) is over, and its START must not open a
// series clock over the break that follows it.
void SoloFinals::scheduleStart()
{
    // Phase and series are remembered as they are at the LOAD and compared with the current ones
    // when START falls due.
    const SoloFinalsPhase loadPhase = m_state.phase;
    const int loadSeries = m_seriesIndex;
    m_delayedStart = m_timers.after(kFinalsLoadToStart, [this, loadPhase, loadSeries] {
        m_delayedStart.reset();
        const SoloFinalsStep step = m_state.step;
        // Firing counts as waiting only in the first stage, where shots before START are accepted.
        // After five quick shots the index has gone from 0 to 1 and the step is a break, so the
        // late START does nothing.
        const bool waiting = step == SoloFinalsStep::firstLoad || step == SoloFinalsStep::load
            || (step == SoloFinalsStep::firing && m_state.phase == SoloFinalsPhase::firstStage);
        if (m_state.phase == loadPhase && m_seriesIndex == loadSeries && waiting) {
            openFiringWindow();
        }
    });
}

void SoloFinals::openFiringWindow()
{
    m_lateFlag = false;
    const bool firstStage = m_state.phase == SoloFinalsPhase::firstStage;
    // The time is set before the step because entering the step starts the clock from it. In the
    // first stage this gives the full 250 seconds even if early shots already set the clock going.
    setRemaining(firstStage ? kFinalsSeriesClock : kFinalsShotClock);
    speak(QStringLiteral("Start"));
    enterStep(SoloFinalsStep::started);
}

void SoloFinals::onFinalsShotCompleted()
{
    if (m_disposed) {
        return;
    }
    // Counted before the checks below, so the comparisons include the shot just fired.
    ++m_shotIndex;
    ++m_shotsInSeries;
    log(m_texts.shotCompleted.arg(m_shotIndex).arg(m_seriesIndex + 1).arg(m_shotsInSeries));
    cancelTimer();
    // Taken before the index can change, so the texts name the series the shot belonged to.
    const int n = m_seriesIndex + 1;
    switch (m_state.phase) {
    case SoloFinalsPhase::firstStage:
        if (m_shotsInSeries < kFinalsFirstStageShots) {
            // The series clock runs on from where it stood; the badge follows it.
            enterStep(SoloFinalsStep::firing);
            return;
        }
        log(m_texts.seriesCompleted.arg(n).arg(m_shotsInSeries));
        if (m_seriesIndex == 0) {
            speak(QStringLiteral("End of Series 1"));
            // The index moves on before the break, so the break is announced as the one before
            // Series 2 and its end loads that series without another step.
            m_seriesIndex = 1;
            m_shotIndex = 0;
            m_shotsInSeries = 0;
            log(m_texts.movingToSeries2);
            startBreak(SoloFinalsStep::seriesBreak, kFinalsLongBreak,
                QStringLiteral("60-second break before Series %1").arg(m_seriesIndex + 1));
        } else {
            speak(QStringLiteral("End of Series 2. First stage completed."));
            m_shotsInSeries = 0;
            log(m_texts.firstStageCompleted);
            // The counters for the second stage and the break before it are set up by updatePhase.
            updatePhase(SoloFinalsPhase::secondStage);
        }
        return;
    case SoloFinalsPhase::secondStage:
        speak(QStringLiteral("STOP"));
        if (m_shotsInSeries < kFinalsEliminationShots) {
            // The count stays at 1 through this break, which is how the LOAD after it knows that
            // the series continues. The empty text keeps the break unannounced.
            startBreak(SoloFinalsStep::eliminationBreak, kFinalsShortBreak, QString());
            return;
        }
        log(m_texts.eliminationCompleted.arg(n));
        m_shotsInSeries = 0;
        if (m_seriesIndex < kFinalsLastSeriesIndex) {
            // The index is not raised here; timerComplete does that when the break ends.
            startBreak(SoloFinalsStep::shotBreak, kFinalsShortBreak,
                QStringLiteral("Break between elimination series"));
        } else {
            // The last series has no break after it: the second shot at index 8 completes the
            // final directly.
            ++m_seriesIndex;
            updatePhase(SoloFinalsPhase::completed);
        }
        return;
    case SoloFinalsPhase::sighting:
    case SoloFinalsPhase::completed:
        // The timer stays cancelled.
        if (m_state.step != SoloFinalsStep::idle) {
            enterStep(SoloFinalsStep::idle);
        }
        return;
    }
}

void SoloFinals::startBreak(SoloFinalsStep step, seconds length, const QString& spoken)
{
    if (!spoken.isEmpty()) {
        speak(spoken);
    }
    if (step == SoloFinalsStep::seriesBreak) {
        // Only the break between the two first series is logged, and m_seriesIndex must already
        // name the series to come.
        log(m_texts.seriesBreak.arg(m_seriesIndex + 1));
    }
    // Length before step, because entering the step starts the countdown from this value.
    setRemaining(length);
    enterStep(step);
}

void SoloFinals::phaseTimeUp()
{
    log(QStringLiteral("Phase time up: ") + training::toStoredName(m_state.phase));
    cancelDelayedStart();
    // Stays set until the next START clears it.
    m_lateFlag = true;
    speak(QStringLiteral("Stop"));
    switch (m_state.phase) {
    case SoloFinalsPhase::sighting:
        updatePhase(SoloFinalsPhase::firstStage);
        return;
    case SoloFinalsPhase::firstStage:
        if (m_shotsInSeries < kFinalsFirstStageShots) {
            // Three shots fired leave two zeros to record before the series is left.
            recordZeros(kFinalsFirstStageShots - m_shotsInSeries);
        }
        leaveFirstStageSeries();
        return;
    case SoloFinalsPhase::secondStage:
        if (m_shotsInSeries < kFinalsEliminationShots) {
            recordZeros(kFinalsEliminationShots - m_shotsInSeries);
        }
        m_shotsInSeries = 0;
        // The same break is used for the last series too; its end takes the index past 8 and
        // completes the final.
        startBreak(
            SoloFinalsStep::shotBreak, kFinalsShortBreak, QStringLiteral("Break between elimination series"));
        return;
    case SoloFinalsPhase::completed:
        return;
    }
}

// The first stage's first series goes on to its second; its second to the second stage.
void SoloFinals::leaveFirstStageSeries()
{
    if (m_seriesIndex > 0) {
        updatePhase(SoloFinalsPhase::secondStage);
        return;
    }
    // A move from the first series goes straight to the LOAD of Series 2. The 60 second break
    // belongs to the path where all five shots were fired.
    m_seriesIndex = 1;
    m_shotIndex = 0;
    m_shotsInSeries = 0;
    issueLoad();
}

// Reports the unfired shots but leaves the counters alone; moving on is the caller's task, after
// this call.
void SoloFinals::recordZeros(int count)
{
    log(QStringLiteral("Recording %1 unfired shots as zero").arg(count));
    speak(count == 1 ? QStringLiteral("1 shot not fired, zero")
                     : QStringLiteral("%1 shots not fired, zero").arg(count));
    for (int i = 0; i < count; ++i) {
        // The try sits inside the loop, so a failure with one zero is logged and the next is still
        // attempted.
        try {
            Json map = Json::object();
            map["seriesIndex"] = m_seriesIndex;
            // Zeros take the indexes after the fired shots: with three shots fired in the first
            // series, they are 3 and 4.
            map["shotIndex"] = m_shotIndex + i;
            map["score"] = 0;
            map["decimalScore"] = 0;
            map["timestamp"] = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
            Q_EMIT zeroShot(map);
            log(QStringLiteral("Zero shot data emitted: ") + QString::fromStdString(map.dump()));
            log(QStringLiteral("Zero shot recorded for series %1, shot %2")
                    .arg(m_seriesIndex)
                    .arg(m_shotIndex + i));
        } catch (const std::exception& e) {
            log(QStringLiteral("Error recording zero shot: ") + QString::fromUtf8(e.what()));
        }
    }
}

// Unlike a clock that runs out, a skip records no zeros and does not set the late flag.
void SoloFinals::skipPhaseManually()
{
    if (m_disposed) {
        return;
    }
    log(QStringLiteral("Manually skipping phase: ") + training::toStoredName(m_state.phase));
    cancelTimer();
    cancelDelayedStart();
    speak(QStringLiteral("Stop"));
    switch (m_state.phase) {
    case SoloFinalsPhase::sighting:
        m_seriesIndex = 0;
        updatePhase(SoloFinalsPhase::firstStage);
        return;
    case SoloFinalsPhase::firstStage:
        // Skipping in the first stage leaves one series at a time.
        leaveFirstStageSeries();
        return;
    case SoloFinalsPhase::secondStage:
        // A skip in the second stage ends the whole final, however many series are left.
        updatePhase(SoloFinalsPhase::completed);
        return;
    case SoloFinalsPhase::completed:
        return;
    }
}

bool SoloFinals::firingWindowOpen() const
{
    // Must come before the shot count is looked at: during the elimination break and the LOAD
    // after it m_shotsInSeries is 1, which alone would let a shot through between the two
    // commands.
    if (m_state.isBreak || m_state.loadShown) {
        return false;
    }
    // The first LOAD of the first stage sets no flag: a shot then is taken and counted, so the
    // lane never holds a shot the final did not count.
    return m_state.startShown || m_shotsInSeries > 0 || m_state.phase == SoloFinalsPhase::firstStage;
}

FinalsBadge SoloFinals::badge() const
{
    const int remaining = static_cast<int>(m_remaining.count());
    QString text;
    switch (m_state.phase) {
    case SoloFinalsPhase::sighting:
        text = QStringLiteral("Sighting");
        break;
    case SoloFinalsPhase::firstStage:
        // With shots in the series and no LOAD shown, the badge names the series even before
        // START, so an early shot in Series 1 turns "Load" into "Series 1".
        if (m_state.isBreak) {
            text = QStringLiteral("Break");
        } else if (m_state.startShown || (m_shotsInSeries > 0 && !m_state.loadShown)) {
            // A series under way keeps its number and its running clock.
            text = QStringLiteral("Series %1").arg(m_seriesIndex + 1);
        } else {
            text = QStringLiteral("Load");
        }
        break;
    case SoloFinalsPhase::secondStage:
        text = m_state.isBreak   ? QStringLiteral("Break")
            : m_state.startShown ? QStringLiteral("Command shot")
                                 : QStringLiteral("Load");
        break;
    case SoloFinalsPhase::completed:
        // An empty text with -1 means there is no badge to show, as distinct from a clock standing
        // at 0.
        return FinalsBadge { QString(), -1 };
    }
    // LOAD has no clock, but m_remaining may still hold the 250 seconds set on entering the first
    // stage, so 0 is given instead.
    return FinalsBadge { text, text == QLatin1String("Load") ? 0 : remaining };
}

} // namespace tarvex::modes

#include "moc_solo_finals.cpp"
