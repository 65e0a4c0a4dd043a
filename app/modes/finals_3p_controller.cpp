/*
 * Runs the three-positions final as a chain of stages driven by two inputs: a one-second clock and
 * the shots reported to onFinals3PShot. Each clock carries a kind string, and clockComplete uses
 * it to choose the next stage; a standing series or elimination round can also end early by shot
 * count. Breaks lead into issueLoad, which waits ten seconds before it starts the next firing
 * clock. Shots left unfired at time-out go out as zero shots, and m_zerosInFlight keeps them from
 * being counted twice when they come back. The series index runs 0 kneeling, 1 prone, 2 and 3
 * standing, 4 elimination.
 */
#include "modes/finals_3p_controller.h"

#include "platform/debug_log.h"

#include <QDateTime>

#include <algorithm>

namespace tarvex::modes
{

namespace
{

using std::chrono::seconds;
using training::Finals3PPhase;
using training::KPBlockPosition;
using training::RiflePosition;

constexpr int kBlockShotsPerPosition = 10;
constexpr int kStandingSeriesShots = 5;
// One shot per round, so this is also the number of rounds. With the two blocks of ten and two
// series of five, the final has 20 + 10 + 5 = 35 match shots, the total that resumeFromShots
// measures against.
constexpr int kEliminationShotsAll = 5;

} // namespace

Finals3PController::Finals3PController(AnnounceSink announce, ModeTimerSource& timers, QObject* parent)
    : QObject(parent)
    , m_announce(std::move(announce))
    , m_timers(timers)
{
}

Finals3PController::~Finals3PController()
{
    dispose();
}

// Dropping both timers ends every pending step, since the stages move on by timer or by shot.
// Nothing clears m_disposed again, so start, startBlock, resumeFromShots and onFinals3PShot do
// nothing from here on.
void Finals3PController::dispose()
{
    m_disposed = true;
    m_clock.reset();
    m_delay.reset();
}

void Finals3PController::speak(const QString& text)
{
    if (m_announce) {
        m_announce(text);
    }
}

void Finals3PController::setRemaining(seconds remaining)
{
    m_remaining = remaining;
    Q_EMIT remainingChanged();
}

// The phase is stored before the signal goes out, so a receiver that reads phase() already sees
// the new one.
void Finals3PController::enter(Finals3PPhase phase)
{
    m_phase = phase;
    Q_EMIT phaseEntered(phase);
}

void Finals3PController::setSeries(int index)
{
    m_seriesIndex = index;
    Q_EMIT seriesIndexChanged(index);
}

// False while zeros are in flight. When the block runs out during prone sighting, m_block still
// says proneSighting as the missing match shots are emitted, and without this test they would pass
// for sighting shots.
bool Finals3PController::inSightingStage() const
{
    return m_zerosInFlight == 0
        && (m_phase == Finals3PPhase::kneelingSighting
            || (m_phase == Finals3PPhase::kneelingProneMatch
                && (m_block == KPBlockPosition::proneSighting
                    || m_block == KPBlockPosition::standingSighting)));
}

void Finals3PController::start()
{
    if (m_disposed) {
        return;
    }
    debugPrint(QStringLiteral("🎯 3P Finals: Starting  -  Phase 1 Kneeling Sighting"));
    m_phase = Finals3PPhase::kneelingSighting;
    m_block = KPBlockPosition::kneelingMatch;
    m_seriesIndex = 0;
    m_isBreak = false;
    m_loadShown = false;
    m_stopped = false;
    speak(QStringLiteral("Five minutes preparation and sighting time... START"));
    setRemaining(seconds(300));
    startClock(QStringLiteral("kneelingSighting"));
    Q_EMIT phaseEntered(m_phase);
    Q_EMIT changed();
}

// One clock runs at a time: starting a new one replaces the old one and its kind. Callers set the
// remaining time themselves, before the first tick takes a second off it.
void Finals3PController::startClock(const QString& kind)
{
    m_clock.reset();
    m_clockKind = kind;
    m_clock = m_timers.every(seconds(1), [this] { tick(); });
}

// Counts down first and then compares, so a call at 30 is heard when exactly 30 seconds are left.
// The 22-minute block also gets a five-minute call, 17 minutes in; breaks and elimination rounds
// run without time calls.
void Finals3PController::tick()
{
    setRemaining(m_remaining - seconds(1));
    const qint64 left = m_remaining.count();
    const QString& kind = m_clockKind;
    if ((kind == QLatin1String("kneelingSighting") || kind == QLatin1String("standingSeries"))
        && left == 30) {
        speak(QStringLiteral("30 seconds"));
    } else if (kind == QLatin1String("kpMatch") && left == 300) {
        speak(QStringLiteral("Five minutes"));
    } else if (kind == QLatin1String("kpMatch") && left == 30) {
        speak(QStringLiteral("Thirty seconds"));
    }
    if (left < 1) {
        // The finished clock goes before clockComplete runs, because that call often starts the
        // next clock in the same member.
        m_clock.reset();
        setRemaining(seconds(0));
        clockComplete(kind);
    }
}

void Finals3PController::clockComplete(const QString& kindGiven)
{
    // A copy is needed: tick passes a reference to m_clockKind, which startClock overwrites when a
    // branch below starts the next clock.
    const QString kind = kindGiven;
    debugPrint(QStringLiteral("⏰ 3P Finals: Timer complete  -  ") + kind);
    if (kind == QLatin1String("kneelingSighting")) {
        speak(QStringLiteral("STOP"));
        m_stopped = true;
        // The block opens five seconds after STOP. The wait sits in m_delay so that
        // skipKneelingSighting or dispose can cancel it.
        m_delay = m_timers.after(seconds(5), [this] {
            m_delay.reset();
            startBlock();
        });
    } else if (kind == QLatin1String("kpMatch")) {
        speak(QStringLiteral("STOP"));
        m_stopped = true;
        // Both positions are filled up to ten. With 7 kneeling shots and no prone ones, 3 zeros go
        // out under series 0, then 10 under series 1. A position already complete gives a count of
        // 0 and emits nothing.
        recordZeros(kBlockShotsPerPosition - m_kneelingShots, m_seriesIndex);
        m_kneelingShots = kBlockShotsPerPosition;
        setSeries(1);
        recordZeros(kBlockShotsPerPosition - m_proneShots, 1);
        m_proneShots = kBlockShotsPerPosition;
        stageBreak(Finals3PPhase::standingSeries);
    } else if (kind == QLatin1String("standingSeries")) {
        speak(QStringLiteral("STOP"));
        m_stopped = true;
        // The zeros must go out before setSeries(3), so that they belong to the series that just
        // ended: 3 shots fired in the first series give 2 zeros under index 2.
        recordZeros(kStandingSeriesShots - m_standingShots, m_seriesIndex);
        if (m_standingSeriesIndex >= 1) {
            stageBreak(Finals3PPhase::standingElimination);
        } else {
            m_standingSeriesIndex = 1;
            m_standingShots = 0;
            setSeries(3);
            seriesBreak();
        }
    } else if (kind == QLatin1String("elimination")) {
        speak(QStringLiteral("STOP"));
        m_stopped = true;
        // The missed shot is counted here because its zero will not be counted when it returns
        // through onFinals3PShot.
        ++m_eliminationShots;
        recordZeros(1, m_seriesIndex);
        if (m_eliminationShots < kEliminationShotsAll) {
            eliminationBreak();
        } else {
            speak(QStringLiteral("Finals completed!"));
            enter(Finals3PPhase::completed);
        }
    } else if (kind == QLatin1String("seriesBreak") || kind == QLatin1String("eliminationBreak")) {
        m_isBreak = false;
        issueLoad();
    } else if (kind.startsWith(QLatin1String("stageBreak_"))) {
        m_isBreak = false;
        const QString rest = kind.mid(int(qstrlen("stageBreak_")));
        // Either spelling of the phase name is accepted after the prefix. A name that matches
        // neither would start no further stage.
        if (rest == QLatin1String("standingSeries")
            || rest == QLatin1String("Finals3PPhase.standingSeries")) {
            startStandingSeries();
        } else if (rest == QLatin1String("standingElimination")
            || rest == QLatin1String("Finals3PPhase.standingElimination")) {
            startElimination();
        }
    }
    Q_EMIT changed();
}

// Reached from the delay after STOP, from a skipped sighting and from a resume. It leaves the shot
// counts alone but puts the block back to kneeling and series 0, so a caller that resumes further
// on must set those afterwards.
void Finals3PController::startBlock()
{
    if (m_disposed) {
        return;
    }
    m_phase = Finals3PPhase::kneelingProneMatch;
    m_block = KPBlockPosition::kneelingMatch;
    m_seriesIndex = 0;
    m_isBreak = false;
    m_loadShown = false;
    m_stopped = false;
    speak(QStringLiteral("Twenty-two minutes to fire ten shots in Kneeling and Prone and prepare for "
                         "Standing... MATCH FIRING START"));
    setRemaining(seconds(1320));
    startClock(QStringLiteral("kpMatch"));
    Q_EMIT phaseEntered(m_phase);
    Q_EMIT changed();
}

// The shared entry to every standing series and elimination round. The phase decides both the
// spoken text and the firing time ten seconds later: 250 seconds for a series of five, 50 for a
// single elimination shot.
void Finals3PController::issueLoad()
{
    m_loadShown = true;
    m_isBreak = false;
    speak(m_phase == Finals3PPhase::standingSeries
            ? QStringLiteral("Series %1, LOAD").arg(m_standingSeriesIndex + 1)
            : QStringLiteral("LOAD"));
    Q_EMIT changed();
    m_delay = m_timers.after(seconds(10), [this] {
        m_delay.reset();
        m_loadShown = false;
        m_stopped = false;
        // A zero the screen dropped must not hold the gates open into the next series.
        m_zerosInFlight = 0;
        speak(QStringLiteral("START"));
        const bool standing = m_phase == Finals3PPhase::standingSeries;
        setRemaining(standing ? seconds(250) : seconds(50));
        startClock(standing ? QStringLiteral("standingSeries") : QStringLiteral("elimination"));
        Q_EMIT changed();
    });
}

void Finals3PController::startStandingSeries()
{
    m_phase = Finals3PPhase::standingSeries;
    m_standingSeriesIndex = 0;
    m_standingShots = 0;
    m_isBreak = false;
    setSeries(2);
    Q_EMIT phaseEntered(m_phase);
    speak(QStringLiteral("Standing position. Series 1."));
    issueLoad();
}

void Finals3PController::startElimination()
{
    m_phase = Finals3PPhase::standingElimination;
    m_eliminationShots = 0;
    m_isBreak = false;
    setSeries(4);
    Q_EMIT phaseEntered(m_phase);
    speak(QStringLiteral("Elimination begins."));
    issueLoad();
}

void Finals3PController::seriesBreak()
{
    debugPrint(QStringLiteral("🔄 3P Finals: Series break (60s)"));
    m_isBreak = true;
    setRemaining(seconds(60));
    startClock(QStringLiteral("seriesBreak"));
}

// The next phase travels in the clock kind as a suffix, and m_phase keeps the old stage until the
// 120 seconds are over and clockComplete reads the suffix back.
void Finals3PController::stageBreak(Finals3PPhase next)
{
    m_loadShown = false;
    m_clock.reset();
    const QString name = training::toStoredName(next);
    debugPrint(QStringLiteral("🔄 3P Finals: Stage break → ") + name);
    m_isBreak = true;
    setRemaining(seconds(120));
    startClock(QStringLiteral("stageBreak_") + name);
}

void Finals3PController::eliminationBreak()
{
    debugPrint(QStringLiteral("🔄 3P Finals: Elimination break (30s)"));
    m_isBreak = true;
    setRemaining(seconds(30));
    startClock(QStringLiteral("eliminationBreak"));
}

// Emits zeros without touching the position counts, which the callers settle themselves. A count
// of zero or less does nothing.
void Finals3PController::recordZeros(int count, int seriesIndex)
{
    for (int i = 0; i < count; ++i) {
        // Raised before the signal, so a receiver that hands the zero straight back to
        // onFinals3PShot finds it already marked as in flight.
        ++m_zerosInFlight;
        Json map = Json::object();
        map["score"] = 0;
        map["decimalScore"] = 0.0;
        map["timestamp"] = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
        map["shotIndex"] = 0;
        map["seriesIndex"] = seriesIndex;
        Q_EMIT zeroShot(map);
    }
}

// Break, load and stop flags are not looked at here: a shot handed in during a break would count,
// so callers must filter by those flags first.
void Finals3PController::onFinals3PShot()
{
    if (m_disposed) {
        return;
    }
    // The next shots to arrive are taken to be the returning zeros, one for each emitted. They
    // were counted at time-out, so they only lower this counter.
    if (m_zerosInFlight > 0) {
        --m_zerosInFlight;
        return;
    }
    switch (m_phase) {
    case Finals3PPhase::kneelingSighting:
        debugPrint(QStringLiteral("🎯 3P Finals: K sighting shot"));
        break;
    case Finals3PPhase::kneelingProneMatch:
        switch (m_block) {
        case KPBlockPosition::kneelingMatch:
            ++m_kneelingShots;
            debugPrint(QStringLiteral("🎯 3P Finals: K match shot %1/10").arg(m_kneelingShots));
            // The tenth shot moves on to prone sighting while the block clock keeps running.
            // Sighting shots never advance the block; startProneMatch or skipKpSighting does.
            if (m_kneelingShots >= kBlockShotsPerPosition) {
                debugPrint(QStringLiteral("🔄 3P Finals: Kneeling complete → Prone sighting"));
                m_block = KPBlockPosition::proneSighting;
                setSeries(1);
                Q_EMIT positionChanged(RiflePosition::prone);
            }
            break;
        case KPBlockPosition::proneSighting:
            debugPrint(QStringLiteral("🎯 3P Finals: P sighting shot"));
            break;
        case KPBlockPosition::proneMatch:
            ++m_proneShots;
            debugPrint(QStringLiteral("🎯 3P Finals: P match shot %1/10").arg(m_proneShots));
            if (m_proneShots >= kBlockShotsPerPosition) {
                debugPrint(QStringLiteral("🔄 3P Finals: Prone complete → Standing sighting"));
                m_block = KPBlockPosition::standingSighting;
                setSeries(2);
                Q_EMIT positionChanged(RiflePosition::standing);
            }
            break;
        case KPBlockPosition::standingSighting:
            debugPrint(QStringLiteral("🎯 3P Finals: S sighting shot (in K+P block)"));
            break;
        }
        break;
    case Finals3PPhase::standingSeries:
        ++m_standingShots;
        debugPrint(QStringLiteral("🎯 3P Finals: Standing series %1 shot %2/5")
                       .arg(m_standingSeriesIndex + 1)
                       .arg(m_standingShots));
        if (m_standingShots >= kStandingSeriesShots) {
            // The fifth shot ends the series early. Were the clock left running until the break
            // replaced it, its kind would still be that of the firing time.
            m_clock.reset();
            if (m_standingSeriesIndex == 0) {
                speak(QStringLiteral("End of Series 1"));
                m_standingSeriesIndex = 1;
                m_standingShots = 0;
                setSeries(3);
                seriesBreak();
            } else {
                speak(QStringLiteral("End of Series 2. Standing series completed."));
                stageBreak(Finals3PPhase::standingElimination);
            }
        }
        break;
    case Finals3PPhase::standingElimination:
        m_clock.reset();
        ++m_eliminationShots;
        debugPrint(QStringLiteral("🎯 3P Finals: Elimination shot %1/5").arg(m_eliminationShots));
        if (m_eliminationShots < kEliminationShotsAll) {
            speak(QStringLiteral("STOP"));
            eliminationBreak();
        } else {
            speak(QStringLiteral("Finals completed!"));
            enter(Finals3PPhase::completed);
        }
        break;
    case Finals3PPhase::completed:
        break;
    }
    Q_EMIT changed();
}

void Finals3PController::skipKneelingSighting()
{
    if (m_phase != Finals3PPhase::kneelingSighting) {
        return;
    }
    debugPrint(QStringLiteral("⏭️ 3P Finals: Skipping K sighting → K+P match"));
    m_clock.reset();
    // A STOP still waiting to open the block would open it a second time.
    m_delay.reset();
    startBlock();
}

void Finals3PController::skipKpSighting()
{
    if (m_phase == Finals3PPhase::kneelingSighting) {
        skipKneelingSighting();
        return;
    }
    if (m_phase != Finals3PPhase::kneelingProneMatch) {
        return;
    }
    if (m_block == KPBlockPosition::proneSighting) {
        debugPrint(QStringLiteral("⏭️ 3P Finals: Skipping Prone sighting → P match"));
        m_block = KPBlockPosition::proneMatch;
    } else if (m_block == KPBlockPosition::standingSighting) {
        debugPrint(QStringLiteral("⏭️ 3P Finals: Skipping Standing sighting"));
    }
    Q_EMIT changed();
}

void Finals3PController::startProneMatch()
{
    if (m_phase != Finals3PPhase::kneelingProneMatch || m_block != KPBlockPosition::proneSighting) {
        return;
    }
    debugPrint(QStringLiteral("▶️ 3P Finals: Starting Prone match"));
    m_block = KPBlockPosition::proneMatch;
    Q_EMIT changed();
}

// Rebuilds the stage from the number of match shots alone. Time already used is not known, so the
// current stage gets its full time again. A negative count is treated as 0 and starts from the
// beginning.
void Finals3PController::resumeFromShots(int matchShots)
{
    if (m_disposed) {
        return;
    }
    const int fired = std::max(0, matchShots);
    constexpr int blockShots = 2 * kBlockShotsPerPosition;
    constexpr int standingShotsAll = 2 * kStandingSeriesShots;
    if (fired == 0) {
        start();
        return;
    }
    m_clock.reset();
    m_delay.reset();
    if (fired < blockShots) {
        startBlock();
        // Kneeling fills first: 13 shots give 10 kneeling and 3 prone, which resumes in the prone
        // match, while exactly 10 resumes in prone sighting.
        m_kneelingShots = std::min(fired, kBlockShotsPerPosition);
        m_proneShots = std::max(0, fired - kBlockShotsPerPosition);
        if (fired >= kBlockShotsPerPosition) {
            // Prone match shots recorded: its sighting was over; none yet: it comes next.
            m_block = m_proneShots > 0 ? KPBlockPosition::proneMatch : KPBlockPosition::proneSighting;
            setSeries(1);
        }
        Q_EMIT changed();
        return;
    }
    m_kneelingShots = kBlockShotsPerPosition;
    m_proneShots = kBlockShotsPerPosition;
    m_isBreak = false;
    m_stopped = false;
    if (fired < blockShots + standingShotsAll) {
        m_phase = Finals3PPhase::standingSeries;
        // With 27 shots, 7 belong to standing: 7 / 5 = 1 is the second series and 7 % 5 = 2 its
        // shots so far, under series index 3. It resumes at LOAD, without the break.
        m_standingSeriesIndex = (fired - blockShots) / kStandingSeriesShots;
        m_standingShots = (fired - blockShots) % kStandingSeriesShots;
        setSeries(2 + m_standingSeriesIndex);
        Q_EMIT phaseEntered(m_phase);
        issueLoad();
        return;
    }
    if (fired < blockShots + standingShotsAll + kEliminationShotsAll) {
        m_phase = Finals3PPhase::standingElimination;
        // 32 shots give 32 - 20 - 10 = 2 elimination shots done, so the third round is loaded.
        // From 35 on, the final is complete.
        m_eliminationShots = fired - blockShots - standingShotsAll;
        setSeries(4);
        Q_EMIT phaseEntered(m_phase);
        issueLoad();
        return;
    }
    enter(Finals3PPhase::completed);
    Q_EMIT changed();
}

} // namespace tarvex::modes

#include "moc_finals_3p_controller.cpp"
