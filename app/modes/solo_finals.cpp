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

bool isPhaseClockKind(const QString& kind)
{
    return kind == QLatin1String("phase") || kind == QLatin1String("series") || kind == QLatin1String("shot");
}

} // namespace

seconds soloFinalsPhaseClock(SoloFinalsPhase phase)
{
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
        return QStringLiteral("You finished %1th of 8.").arg(place);
    }
}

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
    if (m_announce) {
        m_announce(text);
    }
}

void SoloFinals::replaceState(const SoloFinalsState& state)
{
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
    m_timerKind = QStringLiteral("none");
}

void SoloFinals::cancelDelayedStart()
{
    m_delayedStart.reset();
}

void SoloFinals::resumeFromShots(int matchShots)
{
    if (m_disposed) {
        return;
    }
    constexpr int firstStageShots = 2 * kFinalsFirstStageShots;
    constexpr int allShots = firstStageShots + 7 * kFinalsEliminationShots;
    if (matchShots >= allShots) {
        updatePhase(SoloFinalsPhase::completed);
        return;
    }
    const int fired = std::max(0, matchShots);
    SoloFinalsPhase phase = SoloFinalsPhase::firstStage;
    if (fired < firstStageShots) {
        m_seriesIndex = fired / kFinalsFirstStageShots;
        m_shotsInSeries = fired % kFinalsFirstStageShots;
        m_shotIndex = m_shotsInSeries;
    } else {
        phase = SoloFinalsPhase::secondStage;
        const int eliminated = fired - firstStageShots;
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
    replaceState(SoloFinalsState { phase, soloFinalsPhaseClock(phase), false, false, false });
    Q_EMIT phaseEntered(phase);
    setRemaining(m_state.phaseDuration);
    issueLoad();
}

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
    if (phase == SoloFinalsPhase::firstStage) {
        log(m_texts.resettingSeries);
        m_seriesIndex = 0;
        m_shotsInSeries = 0;
        m_shotIndex = 0;
    }
    replaceState(SoloFinalsState { phase, soloFinalsPhaseClock(phase), false, false, false });
    Q_EMIT phaseEntered(phase);
    speak(finalsPhaseLine(phase));
    setRemaining(m_state.phaseDuration);
    switch (phase) {
    case SoloFinalsPhase::sighting:
        startTimer(QStringLiteral("phase"));
        break;
    case SoloFinalsPhase::firstStage:
        log(m_texts.startingFirstStage);
        m_seriesIndex = 0;
        m_shotsInSeries = 0;
        m_shotIndex = 0;
        // This first LOAD sets no flag: the shooter may already fire.
        speak(QStringLiteral("For the first competition series, Series 1, LOAD"));
        m_delayedStart = m_timers.after(kFinalsLoadToStart, [this] {
            m_delayedStart.reset();
            if (m_state.phase == SoloFinalsPhase::firstStage) {
                openFiringWindow();
            }
        });
        break;
    case SoloFinalsPhase::secondStage:
        log(m_texts.startingSecondStage);
        m_shotIndex = 0;
        m_seriesIndex = 2;
        m_shotsInSeries = 0;
        startBreak(QStringLiteral("stageBreak"), kFinalsLongBreak,
            QStringLiteral("Break before elimination rounds"));
        break;
    case SoloFinalsPhase::completed:
        break;
    }
}

void SoloFinals::startTimer(const QString& kind)
{
    cancelTimer();
    m_timerKind = kind;
    log(QStringLiteral("Starting ") + kind + QStringLiteral(" timer with ")
        + QString::number(m_remaining.count()) + QStringLiteral("s"));
    m_timer = m_timers.every(std::chrono::seconds(1), [this] { tick(); });
}

void SoloFinals::tick()
{
    const QString kind = m_timerKind;
    setRemaining(m_remaining - seconds(1));
    if (m_texts.logsTicks) {
        log(kind + QStringLiteral(" timer: ") + QString::number(std::max<qint64>(0, m_remaining.count()))
            + QStringLiteral("s remaining"));
    }
    if (isPhaseClockKind(kind) && !m_state.isBreak && m_state.phase == SoloFinalsPhase::sighting
        && m_remaining == seconds(30)) {
        speak(QStringLiteral("30 seconds remaining in sighting time"));
    }
    if (m_remaining <= seconds(0)) {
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
        SoloFinalsState next = m_state;
        next.isBreak = false;
        replaceState(next);
        log(m_texts.breakEnded.arg(m_seriesIndex + 1));
        issueLoad();
    } else if (kind == QLatin1String("shotBreak")) {
        ++m_seriesIndex;
        if (m_seriesIndex > kFinalsLastSeriesIndex) {
            updatePhase(SoloFinalsPhase::completed);
            return;
        }
        SoloFinalsState next = m_state;
        next.isBreak = false;
        replaceState(next);
        issueLoad();
    } else if (kind == QLatin1String("stageBreak") || kind == QLatin1String("eliminationBreak")) {
        SoloFinalsState next = m_state;
        next.isBreak = false;
        replaceState(next);
        issueLoad();
    }
}

void SoloFinals::issueLoad()
{
    cancelTimer();
    // One START per LOAD: one still due from an earlier LOAD would start this series early.
    cancelDelayedStart();
    SoloFinalsState next = m_state;
    next.loadShown = true;
    next.startShown = false;
    replaceState(next);
    const int n = m_seriesIndex + 1;
    QString line;
    if (m_state.phase == SoloFinalsPhase::firstStage) {
        line = QStringLiteral("For Series %1, LOAD").arg(n);
    } else if (m_shotsInSeries == 0) {
        line = QStringLiteral("Series %1, LOAD").arg(n);
    } else {
        line = QStringLiteral("LOAD");
    }
    speak(line);
    log(QStringLiteral("LOAD command issued: ") + line);
    Q_EMIT seriesAdvanced(m_seriesIndex);
    log(m_texts.notifyingAdvance.arg(n));
    const SoloFinalsPhase loadPhase = m_state.phase;
    m_delayedStart = m_timers.after(kFinalsLoadToStart, [this, loadPhase] {
        m_delayedStart.reset();
        if (m_state.phase == loadPhase) {
            openFiringWindow();
        }
    });
}

void SoloFinals::openFiringWindow()
{
    m_lateFlag = false;
    SoloFinalsState next = m_state;
    next.loadShown = false;
    next.startShown = true;
    replaceState(next);
    speak(QStringLiteral("Start"));
    const bool firstStage = m_state.phase == SoloFinalsPhase::firstStage;
    setRemaining(firstStage ? kFinalsSeriesClock : kFinalsShotClock);
    startTimer(firstStage ? QStringLiteral("series") : QStringLiteral("shot"));
}

void SoloFinals::onFinalsShotCompleted()
{
    if (m_disposed) {
        return;
    }
    ++m_shotIndex;
    ++m_shotsInSeries;
    log(m_texts.shotCompleted.arg(m_shotIndex).arg(m_seriesIndex + 1).arg(m_shotsInSeries));
    cancelTimer();
    if (m_state.startShown) {
        SoloFinalsState next = m_state;
        next.startShown = false;
        replaceState(next);
    }
    const int n = m_seriesIndex + 1;
    switch (m_state.phase) {
    case SoloFinalsPhase::firstStage:
        if (m_shotsInSeries < kFinalsFirstStageShots) {
            startTimer(QStringLiteral("series"));
            // The badge follows the running series clock.
            Q_EMIT stateChanged();
            return;
        }
        log(m_texts.seriesCompleted.arg(n).arg(m_shotsInSeries));
        if (m_seriesIndex == 0) {
            speak(QStringLiteral("End of Series 1"));
            m_seriesIndex = 1;
            m_shotIndex = 0;
            m_shotsInSeries = 0;
            log(m_texts.movingToSeries2);
            startBreak(QStringLiteral("seriesBreak"), kFinalsLongBreak,
                QStringLiteral("60-second break before Series %1").arg(m_seriesIndex + 1));
        } else {
            speak(QStringLiteral("End of Series 2. First stage completed."));
            m_shotsInSeries = 0;
            log(m_texts.firstStageCompleted);
            updatePhase(SoloFinalsPhase::secondStage);
        }
        return;
    case SoloFinalsPhase::secondStage:
        speak(QStringLiteral("STOP"));
        if (m_shotsInSeries < kFinalsEliminationShots) {
            startBreak(QStringLiteral("eliminationBreak"), kFinalsShortBreak, QString());
            return;
        }
        log(m_texts.eliminationCompleted.arg(n));
        m_shotsInSeries = 0;
        if (m_seriesIndex < kFinalsLastSeriesIndex) {
            startBreak(QStringLiteral("shotBreak"), kFinalsShortBreak,
                QStringLiteral("Break between elimination series"));
        } else {
            ++m_seriesIndex;
            updatePhase(SoloFinalsPhase::completed);
        }
        return;
    case SoloFinalsPhase::sighting:
    case SoloFinalsPhase::completed:
        return;
    }
}

void SoloFinals::startBreak(const QString& kind, seconds length, const QString& spoken)
{
    SoloFinalsState next = m_state;
    next.isBreak = true;
    replaceState(next);
    if (!spoken.isEmpty()) {
        speak(spoken);
    }
    if (kind == QLatin1String("seriesBreak")) {
        log(m_texts.seriesBreak.arg(m_seriesIndex + 1));
    }
    setRemaining(length);
    startTimer(kind);
}

void SoloFinals::phaseTimeUp()
{
    log(QStringLiteral("Phase time up: ") + training::toStoredName(m_state.phase));
    cancelDelayedStart();
    m_lateFlag = true;
    speak(QStringLiteral("Stop"));
    switch (m_state.phase) {
    case SoloFinalsPhase::sighting:
        updatePhase(SoloFinalsPhase::firstStage);
        return;
    case SoloFinalsPhase::firstStage:
        if (m_shotsInSeries < kFinalsFirstStageShots) {
            recordZeros(kFinalsFirstStageShots - m_shotsInSeries);
        }
        leaveFirstStageSeries();
        return;
    case SoloFinalsPhase::secondStage:
        if (m_shotsInSeries < kFinalsEliminationShots) {
            recordZeros(kFinalsEliminationShots - m_shotsInSeries);
        }
        m_shotsInSeries = 0;
        startBreak(QStringLiteral("shotBreak"), kFinalsShortBreak,
            QStringLiteral("Break between elimination series"));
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
    m_seriesIndex = 1;
    m_shotIndex = 0;
    m_shotsInSeries = 0;
    SoloFinalsState next = m_state;
    next.isBreak = false;
    replaceState(next);
    issueLoad();
}

void SoloFinals::recordZeros(int count)
{
    log(QStringLiteral("Recording %1 unfired shots as zero").arg(count));
    speak(count == 1 ? QStringLiteral("1 shot not fired, zero")
                     : QStringLiteral("%1 shots not fired, zero").arg(count));
    for (int i = 0; i < count; ++i) {
        try {
            Json map = Json::object();
            map["seriesIndex"] = m_seriesIndex;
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
        leaveFirstStageSeries();
        return;
    case SoloFinalsPhase::secondStage:
        updatePhase(SoloFinalsPhase::completed);
        return;
    case SoloFinalsPhase::completed:
        return;
    }
}

bool SoloFinals::firingWindowOpen() const
{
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
        return FinalsBadge { QString(), -1 };
    }
    return FinalsBadge { text, text == QLatin1String("Load") ? 0 : remaining };
}

} // namespace tarvex::modes

#include "moc_solo_finals.cpp"
