/*
 * Copies the finals clock state into a comparable view and prints it.
 */
#include "modes/range_simulation/records/tx_finals_clock_view.h"

namespace tarvex::simulation
{

TxFinalsClockView TxFinalsClockView::of(const AcademyFinalsClockState& state)
{
    // The values are matched by position, so their order must follow the field declarations;
    // swapping two bools would still compile.
    return { state.window, state.shotNumber, state.remainingSeconds, state.windowOpen, state.commandPhase,
        state.armed, state.held };
}

QString TxFinalsClockView::toString() const
{
    return clockFieldsText(
        "TxFinalsClockView", window, shotNumber, remainingSeconds, windowOpen, commandPhase, armed);
}

} // namespace tarvex::simulation
