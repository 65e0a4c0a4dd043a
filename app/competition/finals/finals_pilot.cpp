/*
 * Chooses the next command of a final from the engine state passed in and the milliseconds since
 * the last command, and keeps no state of its own between calls. A due elimination is looked at
 * first, then the timed steps of the other stages, and at most one command comes out of a call. No
 * step means there is nothing to send yet, so the caller has to ask again as time passes or the
 * state changes.
 */
#include "competition/finals/finals_pilot.h"

#include "competition/finals/finals_command_line.h"

#include <QList>

#include <algorithm>

namespace tarvex::finals
{

namespace
{

// The standings' bottom tie: more than one finalist still in holds the lowest total.
std::optional<QList<int>> bottomTie(const FinalsEngineState& state)
{
    // Stays empty when everyone is eliminated; then nothing is tied and the result is none.
    std::optional<qint64> lowest;
    for (const FinalsLaneState& entry : state.entries) {
        if (!entry.eliminated && (!lowest || scoreTenths(entry.cumulative) < *lowest)) {
            lowest = scoreTenths(entry.cumulative);
        }
    }
    // With scoreTenths values 1002, 998 and 998 on lanes 1, 5 and 3 the lowest is 998 and the
    // result is lanes 3, 5. A single finalist at the bottom is no tie.
    QList<int> tied;
    for (const FinalsLaneState& entry : state.entries) {
        if (!entry.eliminated && scoreTenths(entry.cumulative) == lowest) {
            tied.append(entry.lane);
        }
    }
    if (tied.size() < 2) {
        return std::nullopt;
    }
    std::sort(tied.begin(), tied.end());
    return tied;
}

} // namespace

std::optional<FinalsPilot::Step> FinalsPilot::nextStep(const FinalsEngineState& state, qint64 elapsed)
{
    std::optional<FinalsCommand> command;
    QString line;
    const bool eliminationDue
        = state.stage == FinalsStage::singles && state.pendingEliminationAfter == state.shotNumber;
    // This branch ignores the elapsed time, so a due elimination or shoot-off comes without a
    // pause.
    if (eliminationDue) {
        if (const std::optional<QList<int>> tied = bottomTie(state)) {
            command = FinalsCommand::startShootOff;
            // The announcement must describe the shoot-off before the engine has entered it, so
            // the line is built from an altered copy; the caller's state stays as it is.
            FinalsEngineState next = state;
            next.stage = FinalsStage::shootOff;
            next.shootOff = ShootOffState { *tied, {}, 1 };
            next.armedLanes.clear();
            line = finalsCommandLine(next);
        } else {
            command = FinalsCommand::eliminate;
            line = QStringLiteral("Eliminated. The lowest-scoring finalist is out.");
        }
    } else if (state.stage == FinalsStage::presentation && state.sightingClosed && elapsed >= kSightingMs) {
        command = FinalsCommand::beginShooting;
    } else if ((state.stage == FinalsStage::series1 || state.stage == FinalsStage::series2
                   || state.stage == FinalsStage::singles || state.stage == FinalsStage::medalMatch)
        && state.armedLanes.isEmpty() && elapsed >= kPauseMs) {
        // Waits until no lane is armed and the pause has run: 14999 ms gives no step, 15000 ms
        // does.
        command = FinalsCommand::nextStage;
    } else if (state.stage == FinalsStage::shootOff && state.shootOff && state.armedLanes.isEmpty()
        && std::all_of(state.shootOff->tiedLanes.begin(), state.shootOff->tiedLanes.end(),
            [&state](int lane) { return state.shootOff->shotOf(lane) != nullptr; })
        && elapsed >= kPauseMs) {
        command = FinalsCommand::resolveShootOff;
    }
    if (!command) {
        return std::nullopt;
    }
    if (line.isEmpty()) {
        line = finalsCommandLine(state);
    }
    return Step { *command, line };
}

} // namespace tarvex::finals
