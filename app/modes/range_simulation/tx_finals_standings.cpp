/*
 * Keeps the score book of a final and decides who leaves it. Shots add to a lane's total until the
 * lane gets a final rank, which freezes it; six eliminations hand out ranks 8 to 3 and the medal
 * step hands out 2 and 1. Ghost seats normally leave by a schedule fixed at reset, while a real
 * seat leaves when no ghost shares the lowest total with it. Real seats level at the bottom leave
 * a pending tie, which blocks further eliminations and medals until the shoot-off is resolved or
 * everything is reset.
 */
#include "modes/range_simulation/tx_finals_standings.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tarvex::simulation
{

namespace
{

QString laneListText(const QList<int>& lanes)
{
    QStringList parts;
    for (int lane : lanes) {
        parts.append(QString::number(lane));
    }
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

void TxFinalsStandings::reset(QList<TxFinalsSeat> seats)
{
    m_seats = std::move(seats);
    m_totals.clear();
    m_scores.clear();
    m_schedule.clear();
    for (const TxFinalsSeat& seat : m_seats) {
        // The entry at 0.0 also marks the lane as seated: the scoring methods ignore a lane that
        // has no total.
        m_totals.insert(seat.lane, 0.0);
        if (seat.kind == SeatKind::ghost) {
            m_schedule.append(seat);
        }
    }
    // Ghosts with start ranks 3, 8 and 5 are scheduled as 8, 5, 3; equal ranks keep their seat
    // order.
    std::stable_sort(m_schedule.begin(), m_schedule.end(),
        [](const TxFinalsSeat& a, const TxFinalsSeat& b) { return a.startRank > b.startRank; });
    m_schedulePointer = 0;
    m_eliminations.clear();
    m_finalRanks.clear();
    m_tie.reset();
}

void TxFinalsStandings::addFinalsShot(int lane, double score)
{
    if (!m_totals.contains(lane) || m_finalRanks.contains(lane)) {
        return;
    }
    m_totals[lane] += score;
    m_scores[lane].append(score);
}

bool TxFinalsStandings::voidLast(int lane)
{
    // value() returns an empty list for a lane without shots and adds no entry, so the check
    // leaves the hash unchanged.
    if (!m_totals.contains(lane) || m_finalRanks.contains(lane) || m_scores.value(lane).isEmpty()) {
        return false;
    }
    m_scores[lane].removeLast();
    recomputeTotal(lane);
    return true;
}

bool TxFinalsStandings::correctLast(int lane, double score)
{
    if (!m_totals.contains(lane) || m_finalRanks.contains(lane) || m_scores.value(lane).isEmpty()) {
        return false;
    }
    m_scores[lane].last() = score;
    recomputeTotal(lane);
    return true;
}

void TxFinalsStandings::recomputeTotal(int lane)
{
    // The sum in firing order, as the shots added it: no drift from subtracting.
    double total = 0.0;
    for (double score : m_scores.value(lane)) {
        total += score;
    }
    m_totals[lane] = total;
}

// Seats still in come first, ranked from 1 by unrounded total, then the decided ones by final
// rank. Equal totals still get different ranks, the lower lane number first, so a shared rank does
// not reveal a tie; pendingTie() does.
QList<TxFinalsStanding> TxFinalsStandings::buildStandings() const
{
    QList<TxFinalsSeat> live = seatsStillIn();
    std::stable_sort(live.begin(), live.end(), [this](const TxFinalsSeat& a, const TxFinalsSeat& b) {
        const double ta = totalOf(a.lane);
        const double tb = totalOf(b.lane);
        return ta != tb ? ta > tb : a.lane < b.lane;
    });
    QList<TxFinalsStanding> standings;
    int rank = 0;
    for (const TxFinalsSeat& seat : live) {
        standings.append({ seat, totalOf(seat.lane), ++rank, false, std::nullopt });
    }
    QList<TxFinalsSeat> out;
    for (const TxFinalsSeat& seat : m_seats) {
        if (m_finalRanks.contains(seat.lane)) {
            out.append(seat);
        }
    }
    std::stable_sort(out.begin(), out.end(), [this](const TxFinalsSeat& a, const TxFinalsSeat& b) {
        return m_finalRanks.value(a.lane) < m_finalRanks.value(b.lane);
    });
    for (const TxFinalsSeat& seat : out) {
        const int finalRank = m_finalRanks.value(seat.lane);
        // The flag is true from rank 3 down, so gold and silver have a final rank without counting
        // as eliminated.
        standings.append({ seat, totalOf(seat.lane), finalRank, finalRank > 2, finalRank });
    }
    return standings;
}

std::optional<int> TxFinalsStandings::eliminationRoundAt(int shotNumber)
{
    if (shotNumber >= 12 && shotNumber <= 22 && shotNumber % 2 == 0) {
        return (shotNumber - 10) / 2;
    }
    return std::nullopt;
}

// Rounding removes the noise of adding doubles: 0.1 + 0.2 and 0.3 differ as doubles, but both give
// 3 and so count as level.
qint64 TxFinalsStandings::tenths(double total)
{
    return std::llround(total * 10.0);
}

std::optional<TxFinalsEliminationResult> TxFinalsStandings::eliminateForRound(int round)
{
    const QList<TxFinalsSeat> live = seatsStillIn();
    // Rounds must come in order and only once: after two eliminations only round 3 is accepted, so
    // a repeated call changes nothing. At least three seats must be in, which keeps two for the
    // medals.
    if (round < 1 || round > kEliminationRounds || m_tie || round != m_eliminations.size() + 1
        || live.size() < 3) {
        return std::nullopt;
    }
    qint64 lowest = tenthsOf(live.first().lane);
    for (const TxFinalsSeat& seat : live) {
        lowest = std::min(lowest, tenthsOf(seat.lane));
    }
    QList<TxFinalsSeat> lowReal;
    QList<TxFinalsSeat> lowGhosts;
    for (const TxFinalsSeat& seat : live) {
        if (tenthsOf(seat.lane) == lowest) {
            (seat.isReal() ? lowReal : lowGhosts).append(seat);
        }
    }
    // A ghost leaves when no real seat is lowest, or when a ghost is level with the lowest real
    // seat. The one that leaves is the next on the schedule, which need not be the ghost with the
    // lowest total. With a real seat and a ghost both on 100.1, a scheduled ghost on 103.0 goes
    // and the real seat stays, recorded as a tie broken in its favour.
    if (lowReal.isEmpty() || !lowGhosts.isEmpty()) {
        const bool brokenForReal = !lowReal.isEmpty();
        if (const std::optional<TxFinalsSeat> scheduled = nextScheduledGhost()) {
            return recordElimination(*scheduled, TxFinalsElimKind::scheduledGhost, round, brokenForReal);
        }
        if (lowGhosts.isEmpty()) {
            for (const TxFinalsSeat& seat : live) {
                if (!seat.isReal()) {
                    lowGhosts.append(seat);
                }
            }
        }
        if (const std::optional<TxFinalsSeat> fallback = lowestGhost(lowGhosts)) {
            return recordElimination(*fallback, TxFinalsElimKind::liveLowestFallback, round, brokenForReal);
        }
        return std::nullopt;
    }
    if (lowReal.size() == 1) {
        return recordElimination(lowReal.first(), TxFinalsElimKind::realLast, round, false);
    }
    TxFinalsTie tie;
    for (const TxFinalsSeat& seat : lowReal) {
        tie.lanes.append(seat.lane);
    }
    tie.round = round;
    // Nothing is eliminated yet. The round is kept in the tie so that the shoot-off can record its
    // loser under it.
    m_tie = tie;
    return std::nullopt;
}

// The higher total in tenths wins. On level totals a real seat beats a ghost; two real seats go to
// a shoot-off unless `forced`; otherwise the better, lower start rank takes gold.
bool TxFinalsStandings::resolveMedals(bool forced)
{
    const QList<TxFinalsSeat> live = seatsStillIn();
    if (m_tie || live.size() != 2) {
        return false;
    }
    const TxFinalsSeat& a = live.at(0);
    const TxFinalsSeat& b = live.at(1);
    const qint64 ta = tenthsOf(a.lane);
    const qint64 tb = tenthsOf(b.lane);
    const TxFinalsSeat* winner = nullptr;
    if (ta != tb) {
        winner = ta > tb ? &a : &b;
    } else if (a.isReal() != b.isReal()) {
        winner = a.isReal() ? &a : &b;
    } else if (a.isReal() && !forced) {
        m_tie = TxFinalsTie { { a.lane, b.lane }, kMedalRound, true };
        return false;
    } else {
        winner = a.startRank < b.startRank ? &a : &b;
    }
    const TxFinalsSeat& loser = winner == &a ? b : a;
    m_finalRanks.insert(winner->lane, 1);
    m_finalRanks.insert(loser.lane, 2);
    return true;
}

TxFinalsEliminationResult TxFinalsStandings::resolveShootOffForLane(int loserLane)
{
    if (!m_tie) {
        throw std::logic_error("No pending real shoot-off to resolve");
    }
    if (!m_tie->lanes.contains(loserLane)) {
        throw std::invalid_argument(QStringLiteral("Lane %1 is not part of the pending shoot-off (%2)")
                                        .arg(loserLane)
                                        .arg(laneListText(m_tie->lanes))
                                        .toStdString());
    }
    // Copied because the pending tie is cleared before its lanes and round are used.
    const TxFinalsTie tie = *m_tie;
    m_tie.reset();
    // The lane is found, since a tie's lanes are taken from the seats and reset() clears both.
    const TxFinalsSeat loser = *seatOf(loserLane);
    if (!tie.medal) {
        // Only the loser leaves. If three seats were tied, the other two stay in and are compared
        // afresh in the next round.
        return recordElimination(loser, TxFinalsElimKind::realLast, tie.round, true);
    }
    for (int lane : tie.lanes) {
        if (lane != loserLane) {
            m_finalRanks.insert(lane, 1);
        }
    }
    m_finalRanks.insert(loserLane, 2);
    // The medal result is returned but not added to the eliminations, whose count drives the round
    // numbers and ranks.
    return { loser, 2, kMedalRound, TxFinalsElimKind::realLast, true };
}

// Plays out the remaining rounds without further shots. Scheduled ghosts go first whatever the
// totals are, then the lowest seats, then the medals.
void TxFinalsStandings::fastForwardStandings()
{
    if (m_tie) {
        throw std::logic_error("Cannot fast-forward while a real shoot-off is pending");
    }
    while (m_eliminations.size() < kEliminationRounds) {
        const int round = static_cast<int>(m_eliminations.size()) + 1;
        if (const std::optional<TxFinalsSeat> scheduled = nextScheduledGhost()) {
            recordElimination(*scheduled, TxFinalsElimKind::scheduledGhost, round, false);
            continue;
        }
        // With the schedule used up, the seats passed here can be real ones, so this takes the
        // lowest seat of either kind.
        const std::optional<TxFinalsSeat> fallback = lowestGhost(seatsStillIn());
        if (!fallback) {
            break;
        }
        recordElimination(*fallback, TxFinalsElimKind::liveLowestFallback, round, false);
    }
    // Forced, so two level real seats are split by start rank and no new tie is left pending.
    resolveMedals(true);
}

TxFinalsEliminationResult TxFinalsStandings::recordElimination(
    const TxFinalsSeat& seat, TxFinalsElimKind kind, int round, bool wasTieBrokenForReal)
{
    // Taken before the append: the first elimination gets 8 - 0 = 8 and the sixth 8 - 5 = 3, which
    // leaves 2 and 1 for the medals.
    const int finalRank = 8 - static_cast<int>(m_eliminations.size());
    const TxFinalsEliminationResult result { seat, finalRank, round, kind, wasTieBrokenForReal };
    m_eliminations.append(result);
    m_finalRanks.insert(seat.lane, finalRank);
    return result;
}

// Does not check the kind of the seats, so the caller decides who can be picked. If start ranks
// are equal too, the earlier seat in the list is taken.
std::optional<TxFinalsSeat> TxFinalsStandings::lowestGhost(const QList<TxFinalsSeat>& seats) const
{
    if (seats.isEmpty()) {
        return std::nullopt;
    }
    qint64 lowest = tenthsOf(seats.first().lane);
    for (const TxFinalsSeat& seat : seats) {
        lowest = std::min(lowest, tenthsOf(seat.lane));
    }
    std::optional<TxFinalsSeat> worst;
    for (const TxFinalsSeat& seat : seats) {
        if (tenthsOf(seat.lane) == lowest && (!worst || seat.startRank > worst->startRank)) {
            worst = seat;
        }
    }
    return worst;
}

std::optional<TxFinalsSeat> TxFinalsStandings::seatOf(int lane) const
{
    for (const TxFinalsSeat& seat : m_seats) {
        if (seat.lane == lane) {
            return seat;
        }
    }
    return std::nullopt;
}

QList<TxFinalsSeat> TxFinalsStandings::seatsStillIn() const
{
    QList<TxFinalsSeat> live;
    for (const TxFinalsSeat& seat : m_seats) {
        if (!m_finalRanks.contains(seat.lane)) {
            live.append(seat);
        }
    }
    return live;
}

std::optional<int> TxFinalsStandings::finalRankOf(int lane) const
{
    const auto it = m_finalRanks.constFind(lane);
    return it == m_finalRanks.constEnd() ? std::nullopt : std::optional<int>(*it);
}

// Each call uses up the ghost it returns, as the pointer only moves forward until reset(). The
// caller therefore has to record the elimination, or that ghost drops out of the schedule while
// still in.
std::optional<TxFinalsSeat> TxFinalsStandings::nextScheduledGhost()
{
    while (m_schedulePointer < m_schedule.size()) {
        const TxFinalsSeat& seat = m_schedule.at(m_schedulePointer++);
        if (!m_finalRanks.contains(seat.lane)) {
            return seat;
        }
    }
    return std::nullopt;
}

} // namespace tarvex::simulation
