/*
 * Derives what the lane display shows from the stored state: series, clock text, totals and zoom.
 * Changes arrive as a set of optional values that copyWith lays over a copy of the state. The
 * derived methods store nothing and take the current time as an argument, so the same state and
 * time give the same result. Event type and match mode are resolved first, with fallbacks for
 * missing or unknown names, and the series, shot and total methods build on them.
 */
#include "lane_display/display_state.h"

#include "training/event_rules.h"
#include "training/solo_mode_rules.h"

#include <algorithm>
#include <cmath>

namespace tarvex::lane_display
{

namespace
{

template <typename T> void take(T& field, const std::optional<T>& given)
{
    if (given) {
        field = *given;
    }
}

// Lays a change over the state, where an empty optional means "leave as it is". Fields that are
// themselves optional therefore cannot be emptied by passing an empty value; four of them have
// clear flags for that.
void applyChange(DisplayState& s, const DisplayStateChange& c)
{
    take(s.mode, c.mode);
    if (c.connection) {
        s.connection = c.connection;
    }
    take(s.controllerVerified, c.controllerVerified);
    if (c.shooter) {
        s.shooter = c.shooter;
    }
    if (c.event) {
        s.event = c.event;
    }
    if (c.session) {
        s.session = c.session;
    }
    take(s.phase, c.phase);
    if (c.phaseStartedAt) {
        s.phaseStartedAt = c.phaseStartedAt;
    }
    take(s.phaseDuration, c.phaseDuration);
    take(s.pausedElapsed, c.pausedElapsed);
    take(s.isPaused, c.isPaused);
    take(s.sightingShots, c.sightingShots);
    take(s.matchShots, c.matchShots);
    take(s.options, c.options);
    if (c.lastSyncAt) {
        s.lastSyncAt = c.lastSyncAt;
    }
    take(s.syncInProgress, c.syncInProgress);
    take(s.lastSyncShotCount, c.lastSyncShotCount);
    take(s.isNationalRules, c.isNationalRules);
    take(s.useDecimalScoringForAR, c.useDecimalScoringForAR);
    take(s.isCompetition, c.isCompetition);
    if (c.rejectReason) {
        s.rejectReason = c.rejectReason;
    }
    take(s.zeroReviewActive, c.zeroReviewActive);
    if (c.zeroReviewShotNumber) {
        s.zeroReviewShotNumber = c.zeroReviewShotNumber;
    }
    if (c.zeroReviewDecision) {
        s.zeroReviewDecision = c.zeroReviewDecision;
    }
    take(s.positionRank, c.positionRank);
    take(s.positionTotal, c.positionTotal);
    take(s.endStage, c.endStage);
    take(s.gapNext, c.gapNext);
    take(s.gapLeader, c.gapLeader);
    take(s.finalsTimerRemaining, c.finalsTimerRemaining);
    take(s.finalsTimerLabel, c.finalsTimerLabel);
    take(s.finalsStandings, c.finalsStandings);
    take(s.finalsBetweenSeries, c.finalsBetweenSeries);
    take(s.shootOffs, c.shootOffs);
    if (c.errorMessage) {
        s.errorMessage = c.errorMessage;
    }
    // The clear flags are applied last, so they win when a change carries both a new value and the
    // flag for the same field.
    if (c.clearPhaseStartedAt) {
        s.phaseStartedAt.reset();
    }
    if (c.clearRejectReason) {
        s.rejectReason.reset();
    }
    if (c.clearZeroReviewShotNumber) {
        s.zeroReviewShotNumber.reset();
    }
    if (c.clearZeroReviewDecision) {
        s.zeroReviewDecision.reset();
    }
}

// Pads to at least two digits and does not cut longer values: 5 gives "05" and 125 gives "125".
QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

DisplayState DisplayState::copyWith(const DisplayStateChange& change) const&
{
    DisplayState next = *this;
    applyChange(next, change);
    return next;
}

// Chosen for temporaries: the shot lists and strings are moved rather than copied, and the source
// is not to be used afterwards. The overload above leaves its source unchanged.
DisplayState DisplayState::copyWith(const DisplayStateChange& change) &&
{
    DisplayState next = std::move(*this);
    applyChange(next, change);
    return next;
}

training::EventType DisplayState::displayEventType() const
{
    if (!event) {
        return training::EventType::airRifle10m;
    }
    // An unknown event name is treated like a missing event, so the series and scoring rules
    // always have a type to work with.
    return training::tryFromValueName<training::EventType>(event->type)
        .value_or(training::EventType::airRifle10m);
}

training::MatchMode DisplayState::displayMatchMode() const
{
    if (!session) {
        return training::MatchMode::match60;
    }
    return training::tryFromValueName<training::MatchMode>(session->type)
        .value_or(training::MatchMode::match60);
}

// Gives the number of the series in progress, counting from 1 even before the first shot. It must
// stay in step with displayFinalsShots, which picks the shots of that series.
int DisplayState::displaySeriesCount() const
{
    const auto shots = static_cast<int>(matchShots.size());
    if (shots == 0) {
        return 1;
    }
    if (training::isFinalsMode(displayMatchMode())) {
        if (shots <= 5) {
            return 1;
        }
        if (shots <= 10) {
            return 2;
        }
        // In a final, shots 1 to 5 and 6 to 10 form two series and every later shot is its own: 11
        // shots give 3 and 12 give 4.
        return shots - 8;
    }
    const int perSeries = training::shotsPerSeriesForEvent(displayEventType());
    // Rounds up: with 10 shots per series, 10 shots give 1 and 11 give 2.
    return (shots + perSeries - 1) / perSeries;
}

qint64 DisplayState::elapsedTime(qint64 nowMs) const
{
    // While paused, the stored time is the whole answer and the start time is not consulted.
    if (isPaused) {
        return pausedElapsed;
    }
    if (!phaseStartedAt) {
        return 0;
    }
    // pausedElapsed holds time from before the current start, so the two add up. Started at 100000
    // with 30000 carried over, the clock reads 90000 at 160000.
    return (nowMs - *phaseStartedAt) + pausedElapsed;
}

qint64 DisplayState::displayRemaining(qint64 nowMs) const
{
    // A duration of 0 means no countdown has been set; otherwise the remainder stops at 0 once
    // time is up.
    if (phaseDuration == 0) {
        return 0;
    }
    return std::max<qint64>(0, phaseDuration - elapsedTime(nowMs));
}

bool DisplayState::hasTimedMode() const
{
    // The name is checked here as well because displayMatchMode turns an unknown one into match60,
    // which would wrongly look timed.
    return session.has_value() && training::tryFromValueName<training::MatchMode>(session->type).has_value()
        && displayMatchMode() != training::MatchMode::practice;
}

QString DisplayState::displayTimerText(qint64 nowMs) const
{
    if (training::isFinalsMode(displayMatchMode())) {
        return {};
    }
    // Timed modes count down and the others count up. The lower bound of 0 below matters for
    // counting up, where a clock set back could give a negative time.
    const qint64 shown = hasTimedMode() ? displayRemaining(nowMs) : elapsedTime(nowMs);
    const qint64 seconds = std::max<qint64>(0, shown / 1000);
    // Minutes are not split into hours: 3725000 ms is 3725 s and shows as "62:05".
    return twoDigits(seconds / 60) + QLatin1Char(':') + twoDigits(seconds % 60);
}

QString DisplayState::toDebugText(qint64 nowMs) const
{
    return QStringLiteral("DisplayState(mode: ") + training::valueName(mode) + QStringLiteral(", lane: ")
        + (connection ? QString::number(connection->lane) : QStringLiteral("null"))
        + QStringLiteral(", shooter: ") + (shooter ? shooter->name : QStringLiteral("null"))
        + QStringLiteral(", phase: ") + training::valueName(phase) + QStringLiteral(", shots: ")
        + QString::number(shotCount()) + QStringLiteral(", timer: ") + displayTimerText(nowMs)
        + QLatin1Char(')');
}

// Returns the shots of the current series, not just those of a final. In a final, 8 shots give the
// last 3, and from the 11th on just the newest shot is returned.
QList<training::Shot> DisplayState::displayFinalsShots() const
{
    const qsizetype n = matchShots.size();
    if (n == 0) {
        return {};
    }
    if (training::isFinalsMode(displayMatchMode())) {
        if (n <= 5) {
            return matchShots;
        }
        if (n <= 10) {
            return matchShots.mid(5);
        }
        return matchShots.mid(n - 1);
    }
    const qsizetype perSeries = training::shotsPerSeriesForEvent(displayEventType());
    // With 23 shots and 10 per series, the third series starts at 20 and 3 shots remain. The clamp
    // keeps the start inside the list.
    const qsizetype from = std::clamp<qsizetype>((displaySeriesCount() - 1) * perSeries, 0, n);
    return matchShots.mid(from);
}

double DisplayState::displayTotal() const
{
    // The rule is settled once for the whole total, so decimal and whole scores are never mixed.
    // Shots of 10.4 and 9.8 with whole scores 10 and 9 add up to 20.2 or 19.
    const bool decimal = training::usesDecimalScoring(
        displayEventType(), displayMatchMode(), isNationalRules, useDecimalScoringForAR);
    double total = 0.0;
    for (const training::Shot& shot : matchShots) {
        total += decimal ? shot.decimalScore : static_cast<double>(shot.score);
    }
    return total;
}

SessionDurations localSessionDurations(
    training::MatchMode mode, std::optional<int> sightingSeconds, std::optional<int> matchSeconds)
{
    // Only an absent value takes the format's default; a given 0 is kept.
    const training::ModeDurations defaults = training::standaloneFormatDefaults(mode);
    return SessionDurations { sightingSeconds.value_or(defaults.sightingSeconds),
        matchSeconds.value_or(defaults.matchSeconds) };
}

// Computes the zoom from the whole list with the same limits and formula as appendShot. The two
// must be changed together, or the view would jump when one takes over from the other. An empty
// list gives 1.0.
double displayAutoZoom(const QList<training::Shot>& shots, training::EventType event)
{
    if (shots.isEmpty()) {
        return 1.0;
    }
    double r = 0.0;
    for (const training::Shot& shot : shots) {
        r = std::max(r, std::hypot(shot.x, shot.y));
    }
    if (r < 0.5) {
        return 3.5;
    }
    return std::clamp(outerScoringRadius(event) / (1.5 * r), 1.0, 3.5);
}

double bestSeriesTotal(const QList<training::Shot>& shots, int seriesSize)
{
    if (shots.isEmpty()) {
        return 0.0;
    }
    // A size below 1 would keep the loop from advancing, so it is raised to 1.
    const int size = std::max(1, seriesSize);
    double best = 0.0;
    for (qsizetype start = 0; start < shots.size(); start += size) {
        double total = 0.0;
        for (qsizetype i = start; i < std::min<qsizetype>(shots.size(), start + size); ++i) {
            total += shots.at(i).decimalScore;
        }
        // An unfinished last series competes too. For 9, 10, 8, 9 and 10 in pairs, the totals are
        // 19, 17 and 10, and the best is 19.
        best = start == 0 ? total : std::max(best, total);
    }
    return best;
}

} // namespace tarvex::lane_display
