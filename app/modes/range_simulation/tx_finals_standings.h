#pragma once

#include "modes/range_simulation/records/tx_finals_elimination_result.h"
#include "modes/range_simulation/records/tx_finals_standing.h"

#include <QHash>
#include <QList>

#include <optional>

namespace tarvex::simulation
{

// Real seats level in tenths and alone lowest: the range officer runs an extra shot. Round 7 with
// the medal flag is the shoot-off for gold.
struct TxFinalsTie {
    QList<int> lanes;
    int round = 0;
    bool medal = false;

    bool operator==(const TxFinalsTie&) const = default;
};

// The rules of a range final: totals, order, eliminations, ties and medals. Every comparison of
// totals is on tenths (llround(total × 10)); the order uses the unrounded total. Holds no timers
// and sends nothing: the engine calls it and publishes what it returns.
class TxFinalsStandings
{
public:
    static constexpr int kEliminationRounds = 6;
    static constexpr int kMedalRound = 7;

    // Totals 0.0, no scores, the ghosts scheduled worst historical rank first, nothing decided.
    void reset(QList<TxFinalsSeat> seats);
    // Ignored for a lane that is not seated or already has a final rank.
    void addFinalsShot(int lane, double score);
    QList<TxFinalsStanding> buildStandings() const;
    // The seat's last counted score dropped or replaced; false (nothing changed) for a lane not
    // seated, already out or without a counted score.
    bool voidLast(int lane);
    bool correctLast(int lane, double score);

    // 12 → 1, 14 → 2 … 22 → 6; any other shot has no round.
    static std::optional<int> eliminationRoundAt(int shotNumber);
    static qint64 tenths(double total);

    // The elimination it recorded; none when it recorded nothing (also when it left a pending tie).
    std::optional<TxFinalsEliminationResult> eliminateForRound(int round);
    // Gold and silver when exactly two seats are in and no tie is pending; true when decided.
    bool resolveMedals(bool forced);
    // Throws std::logic_error without a pending tie and std::invalid_argument for a lane outside
    // it; neither changes anything.
    TxFinalsEliminationResult resolveShootOffForLane(int loserLane);
    // Throws std::logic_error while a real shoot-off is pending, changing nothing.
    void fastForwardStandings();

    TxFinalsEliminationResult recordElimination(
        const TxFinalsSeat& seat, TxFinalsElimKind kind, int round, bool wasTieBrokenForReal);
    // Among the seats on the lowest tenths, the one with the worst start rank.
    std::optional<TxFinalsSeat> lowestGhost(const QList<TxFinalsSeat>& seats) const;

    const QList<TxFinalsSeat>& seats() const { return m_seats; }
    std::optional<TxFinalsSeat> seatOf(int lane) const;
    QList<TxFinalsSeat> seatsStillIn() const;
    std::optional<int> finalRankOf(int lane) const;
    double totalOf(int lane) const { return m_totals.value(lane, 0.0); }
    QList<double> scoresOf(int lane) const { return m_scores.value(lane); }
    const std::optional<TxFinalsTie>& pendingTie() const { return m_tie; }
    const QList<TxFinalsEliminationResult>& eliminations() const { return m_eliminations; }

private:
    std::optional<TxFinalsSeat> nextScheduledGhost();
    void recomputeTotal(int lane);
    qint64 tenthsOf(int lane) const { return tenths(totalOf(lane)); }

    QList<TxFinalsSeat> m_seats;
    QHash<int, double> m_totals;
    QHash<int, QList<double>> m_scores;
    QList<TxFinalsSeat> m_schedule;
    int m_schedulePointer = 0;
    QList<TxFinalsEliminationResult> m_eliminations;
    QHash<int, int> m_finalRanks;
    std::optional<TxFinalsTie> m_tie;
};

} // namespace tarvex::simulation
