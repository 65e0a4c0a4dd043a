/*
 * Decides whether a step has to wait for the range officer, and collects the shots to look at
 * while it waits. Both functions work from the engine state passed in and keep nothing themselves.
 */
#include "competition/finals/finals_confirm_gate.h"

namespace tarvex::finals
{

namespace
{

bool isGatedStage(FinalsStage stage)
{
    switch (stage) {
    case FinalsStage::series1:
    case FinalsStage::series2:
    case FinalsStage::singles:
    case FinalsStage::medalMatch:
    case FinalsStage::shootOff:
        return true;
    default:
        return false;
    }
}

} // namespace

bool FinalsConfirmGate::closes(
    const FinalsEngineState& state, const QList<int>& lanesBefore, bool awaitingExpiryDecision)
{
    // A window has just closed when lanes were armed before the step and none are now. The stage
    // is the one after the step, so a shot that completes the final does not stop here.
    return state.mode == FinalsMode::roAssist && !awaitingExpiryDecision && !state.isPaused
        && !lanesBefore.isEmpty() && state.armedLanes.isEmpty() && isGatedStage(state.stage);
}

ConfirmReview FinalsConfirmGate::review(const FinalsEngineState* state, const QString& label)
{
    ConfirmReview review;
    review.label = label;
    if (state == nullptr) {
        return review;
    }
    for (const FinalsLaneState& entry : state->entries) {
        if (entry.eliminated) {
            continue;
        }
        ConfirmReview::Row row { entry.lane, entry.name, {} };
        if (state->stage == FinalsStage::shootOff) {
            if (state->shootOff) {
                // A finalist outside the tie, or one yet to fire, keeps a row without shots.
                if (const ShootOffShot* shot = state->shootOff->shotOf(entry.lane)) {
                    row.shots.append({ false, shot->s });
                }
            }
        } else {
            for (const FinalsLaneShot& shot : entry.shots) {
                row.shots.append({ shot.d, shot.s });
            }
        }
        review.rows.append(row);
    }
    return review;
}

} // namespace tarvex::finals
