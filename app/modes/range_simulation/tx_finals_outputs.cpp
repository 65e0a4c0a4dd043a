/*
 * Turns a finals clock view and a list of standings into what the displays show: stage names,
 * timer labels, lane standings as JSON and the full TV state. txFinalsTvState ties most of it
 * together: it asks for the effective window, takes its rows from tvRankingOrder, then adds shots,
 * series sums and bio data for each lane. Stage and drawn shots follow the effective window, while
 * labels and the sighting checks read the clock's own window. Nothing is kept between calls, so
 * each result depends on the arguments and the callbacks in the input.
 */
#include "modes/range_simulation/tx_finals_outputs.h"

#include "display_protocol/tv_finals_board.h"
#include "modes/range_simulation/finals_clock_schedule.h"
#include "modes/range_simulation/finals_window_shots.h"
#include "training/decimal_score.h"

#include <algorithm>

namespace tarvex::simulation
{

namespace
{

AcademyFinalsClockState stateOfView(const TxFinalsClockView& view)
{
    return AcademyFinalsClockState { view.window, view.shotNumber, view.remainingSeconds, view.windowOpen,
        view.commandPhase, view.armed, view.held };
}

// Adds the shots from index from up to, but not including, to: 5 and 10 cover the sixth to tenth
// shots. Callers check the list length first.
double sumOfShots(const range::ShotList& shots, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t index = from; index < to; ++index) {
        sum += shots.at(index).decimalScore;
    }
    return training::decimalTotalInTenths(sum);
}

} // namespace

// The order of the checks is the priority: a final that is both aborted and complete reports
// "aborted", and a pending tie hides the window's own stage.
QString finalsStage(const TxFinalsClockView& clock, bool tiePending, bool complete, bool aborted)
{
    if (aborted) {
        return QStringLiteral("aborted");
    }
    if (complete) {
        return QStringLiteral("complete");
    }
    if (tiePending) {
        return QStringLiteral("shootOff");
    }
    // The switch has no default, so a compiler with switch warnings on can point out a newly added
    // window.
    switch (effectiveWindow(stateOfView(clock))) {
    case AcademyFinalsWindow::sighting:
        return QStringLiteral("presentation");
    case AcademyFinalsWindow::series1:
        return QStringLiteral("series1");
    case AcademyFinalsWindow::series2:
        return QStringLiteral("series2");
    case AcademyFinalsWindow::single:
        return QStringLiteral("singles");
    case AcademyFinalsWindow::medal:
        return QStringLiteral("medalMatch");
    case AcademyFinalsWindow::breakGap:
    case AcademyFinalsWindow::done:
        break;
    }
    return QStringLiteral("complete");
}

// The load gap takes precedence over the window's own label.
QString tvCountdownLabel(const TxFinalsClockView& clock)
{
    if (clock.commandPhase == TxFinalsCommandPhase::loadGap) {
        return QStringLiteral("LOAD");
    }
    return windowLabel(clock.window, clock.shotNumber);
}

QString laneTimerLabel(AcademyFinalsWindow window, int shotNumber)
{
    return window == AcademyFinalsWindow::breakGap ? QString() : windowLabel(window, shotNumber);
}

// Above ten seconds only multiples of five count, so 15 is a cue and 14 is not; from 10 down every
// second is one.
bool isLaneTimerCue(int remainingSeconds)
{
    return remainingSeconds <= 10 || remainingSeconds % 5 == 0;
}

Json laneStandingsPayload(const QList<TxFinalsStanding>& standings, bool betweenSeries)
{
    Json entries = Json::array();
    // Sorting a copy leaves the caller's list alone, and the stable sort keeps equal ranks in
    // their incoming order.
    QList<TxFinalsStanding> ordered = standings;
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const TxFinalsStanding& a, const TxFinalsStanding& b) { return a.rank < b.rank; });
    for (const TxFinalsStanding& standing : ordered) {
        entries.push_back(Json { { "rank", standing.rank }, { "lane", standing.seat.lane },
            { "name", standing.seat.name.toStdString() }, { "score", training::decimalTotalInTenths(standing.total) },
            { "eliminated", standing.eliminated } });
    }
    return Json { { "betweenSeries", betweenSeries }, { "entries", entries } };
}

Json emptyLaneStandingsPayload()
{
    return Json { { "betweenSeries", true }, { "entries", Json::array() } };
}

// Lanes still in come first by rank, then eliminated ones by final rank. A missing final rank
// counts as 99, so eliminated lanes with 8, none and 7 come out as 7, 8, none.
QList<TxFinalsStanding> tvRankingOrder(const QList<TxFinalsStanding>& standings)
{
    QList<TxFinalsStanding> in;
    QList<TxFinalsStanding> out;
    for (const TxFinalsStanding& standing : standings) {
        (standing.eliminated ? out : in).append(standing);
    }
    std::stable_sort(in.begin(), in.end(),
        [](const TxFinalsStanding& a, const TxFinalsStanding& b) { return a.rank < b.rank; });
    std::stable_sort(out.begin(), out.end(), [](const TxFinalsStanding& a, const TxFinalsStanding& b) {
        return a.finalRank.value_or(99) < b.finalRank.value_or(99);
    });
    return in + out;
}

display_protocol::TvFinalsState txFinalsTvState(const TxFinalsTvInput& input)
{
    const TxFinalsClockView& clock = input.clock;
    const bool tiePending = !input.tieLanes.isEmpty();
    const AcademyFinalsWindow effective = effectiveWindow(stateOfView(clock));
    const bool showSighting
        = clock.window == AcademyFinalsWindow::sighting && !input.complete && !input.aborted;
    display_protocol::TvFinalsState state;
    state.v = 2;
    state.stage = finalsStage(clock, tiePending, input.complete, input.aborted);
    state.shotNumber = clock.shotNumber;
    state.commandLine = input.commandLine;
    state.shootOffLanes = input.tieLanes;
    QList<int> stillIn;
    for (const TxFinalsStanding& standing : tvRankingOrder(input.standings)) {
        const int lane = standing.seat.lane;
        // The callback is optional; without it the lane is shown with no match shots.
        const range::ShotList shots = input.matchShotsOf ? input.matchShotsOf(lane) : range::ShotList();
        display_protocol::TvFinalsEntry entry;
        entry.name = standing.seat.name;
        entry.lane = lane;
        entry.cumulative = training::decimalTotalInTenths(standing.total);
        entry.eliminated = standing.eliminated;
        entry.finalRank = standing.finalRank;
        if (!standing.seat.nation.isEmpty()) {
            entry.club = standing.seat.nation;
        }
        entry.shotsFired = static_cast<int>(shots.size());
        if (!shots.empty()) {
            entry.lastShot = shots.at(shots.size() - 1).decimalScore;
        }
        // Eliminated lanes keep their totals and series sums but get no drawn shots and do not
        // count towards the medal duel.
        if (!standing.eliminated) {
            stillIn.append(lane);
            QList<training::Shot> drawn;
            if (!showSighting) {
                drawn = shotsOfWindow(effective, clock.shotNumber, shots);
            } else if (input.sightingShotsOf) {
                // Held in a local so that begin and end belong to the same list; calling the
                // callback twice could give iterators into two different ones.
                const range::ShotList sighting = input.sightingShotsOf(lane);
                drawn = QList<training::Shot>(sighting.begin(), sighting.end());
            }
            for (const training::Shot& shot : drawn) {
                entry.seriesShots.append(
                    display_protocol::FinalsLaneShot { shot.decimalScore, shot.x, shot.y, false });
            }
        }
        // A series sum is set only once all five of its shots exist: with seven shots s1 is filled
        // and s2 stays unset.
        if (shots.size() >= 5) {
            entry.s1 = sumOfShots(shots, 0, 5);
        }
        if (shots.size() >= 10) {
            entry.s2 = sumOfShots(shots, 5, 10);
        }
        if (input.liveBio.contains(lane)) {
            entry.bio = display_protocol::academyShotBioFromMap(input.liveBio.value(lane));
        }
        if (input.shotBio.contains(lane)) {
            entry.bioShot = display_protocol::academyShotResultFromMap(input.shotBio.value(lane));
        }
        state.ranking.append(entry);
    }
    // stillIn was filled while walking the ranking, so the better ranked of the two lanes comes
    // first.
    if (effective == AcademyFinalsWindow::medal && !input.complete && !input.aborted && stillIn.size() == 2) {
        state.medalDuel = stillIn;
    }
    if (input.complete && !input.aborted) {
        std::optional<QString> gold;
        std::optional<QString> silver;
        for (const TxFinalsStanding& standing : input.standings) {
            // An empty final rank never equals a number, so unplaced lanes are skipped.
            if (standing.finalRank == 1) {
                gold = standing.seat.name;
            } else if (standing.finalRank == 2) {
                silver = standing.seat.name;
            }
        }
        // The champion entry needs both names; with only one of the two places assigned it stays
        // unset.
        if (gold && silver) {
            state.champion = display_protocol::TvFinalsChampion { *gold, *silver };
        }
    }
    state.countdown = clock.remainingSeconds;
    state.countdownLabel = tvCountdownLabel(clock);
    // A pending tie shows the window as open even if the clock has it closed, but an abort
    // overrides both.
    state.windowOpen = input.aborted ? false : (tiePending || clock.windowOpen);
    state.sightingClosed = clock.window != AcademyFinalsWindow::sighting;
    state.weapon = input.rifle ? QStringLiteral("airRifle10m") : QStringLiteral("airPistol10m");
    state.competitionName = input.subtitle;
    state.holdSeconds = input.holdSeconds;
    return state;
}

} // namespace tarvex::simulation
