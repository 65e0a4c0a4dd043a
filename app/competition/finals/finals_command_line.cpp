/*
 * Turns the engine state into one line of text and keeps nothing between calls. The tests run from
 * the strongest state to the weakest: the end of the final, then a pause, then the stage. Within a
 * shooting stage, armed lanes mean that a window is open and the line counts shots; without them
 * it gives the next load command.
 */
#include "competition/finals/finals_command_line.h"

#include <QStringList>

#include <algorithm>

namespace tarvex::finals
{

namespace
{

int shotsOnLane(const FinalsEngineState& state, int lane)
{
    // -1 keeps a lane without a finalist apart from a finalist who has not fired yet, who gives 0.
    const FinalsLaneState* entry = state.entryOnLane(lane);
    return entry ? static_cast<int>(entry->shots.size()) : -1;
}

// Shots of the armed finalists that fall in this series (shots first+1 .. first+5).
int seriesShotsFired(const FinalsEngineState& state, int first)
{
    int fired = 0;
    for (int lane : state.armedLanes) {
        const int shots = shotsOnLane(state, lane);
        if (shots >= 0) {
            // Shots are counted from the start of the final, so the earlier series is taken off
            // first. In series 2 (first = 5) a lane with 7 shots adds 2 and a lane with 4 adds 0.
            fired += std::clamp(shots - first, 0, 5);
        }
    }
    return fired;
}

QString seriesLine(const FinalsEngineState& state, int series)
{
    return QStringLiteral("Series %1 — shooting · %2 of %3 shots fired")
        .arg(series)
        .arg(seriesShotsFired(state, series == 1 ? 0 : 5))
        .arg(5 * state.armedLanes.size());
}

} // namespace

QString finalsCommandLine(const FinalsEngineState& state)
{
    // The end of a final reads the same whatever else the state holds, a pause included.
    if (state.stage == FinalsStage::complete) {
        return QStringLiteral("RESULTS. Thank you, finalists.");
    }
    if (state.stage == FinalsStage::aborted) {
        return QStringLiteral("The final has been stopped by the Jury.");
    }
    // Pausing disarms the lanes, so without this test a paused window would read as one about to
    // load.
    if (state.isPaused) {
        return QStringLiteral("PAUSE — STOP. Do not fire. Await the Range Officer.");
    }
    const bool armed = !state.armedLanes.isEmpty();
    switch (state.stage) {
    case FinalsStage::setup:
        return QStringLiteral("Finalists to the line.");
    case FinalsStage::presentation:
        return state.sightingClosed
            ? QStringLiteral("For the first competition series — LOAD. 3… 2… 1… START.")
            : QStringLiteral("Introducing the FINALISTS. Familiarisation and sighting in progress.");
    case FinalsStage::series1:
        // The stage stays at series 1 after its window has closed, so the line without armed lanes
        // already announces the series that follows.
        return armed ? seriesLine(state, 1)
                     : QStringLiteral("For the NEXT competition series — LOAD. 3… 2… 1… START.");
    case FinalsStage::series2:
        return armed ? seriesLine(state, 2)
                     : QStringLiteral("For the next competition shot — LOAD. 3… 2… 1… START.");
    case FinalsStage::singles:
    case FinalsStage::medalMatch: {
        if (!armed) {
            return state.stage == FinalsStage::singles
                ? QStringLiteral("For the next competition shot — LOAD. 3… 2… 1… START.")
                : QStringLiteral("For the GOLD medal — LOAD. 3… 2… 1… START.");
        }
        // shotNumber counts the shots every finalist still in has behind them, so the one being
        // fired is the next. With shotNumber 10 and five of eight armed lanes at 11 shots, the
        // line reads "Shot 11 — shooting · 5 of 8 fired".
        const int shot = state.shotNumber + 1;
        const auto fired = std::count_if(state.armedLanes.begin(), state.armedLanes.end(),
            [&state, shot](int lane) { return shotsOnLane(state, lane) >= shot; });
        return QStringLiteral("Shot %1 — shooting · %2 of %3 fired")
            .arg(shot)
            .arg(fired)
            .arg(state.armedLanes.size());
    }
    case FinalsStage::shootOff: {
        QStringList lanes;
        qsizetype shots = 0;
        qsizetype tied = 0;
        if (state.shootOff) {
            for (int lane : state.shootOff->tiedLanes) {
                lanes.append(QString::number(lane));
            }
            shots = state.shootOff->shots.size();
            tied = state.shootOff->tiedLanes.size();
        }
        const QString head = QStringLiteral("SHOOT-OFF on lanes ") + lanes.join(QStringLiteral(" and "));
        if (!armed) {
            return head + QStringLiteral(" — one shot. LOAD. 3… 2… 1… START.");
        }
        return head + QStringLiteral(" — one shot. %1 of %2 fired.").arg(shots).arg(tied);
    }
    // Both have returned above; they are listed so that the switch names them.
    case FinalsStage::complete:
    case FinalsStage::aborted:
        break;
    }
    return {};
}

} // namespace tarvex::finals
