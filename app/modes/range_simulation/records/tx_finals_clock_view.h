#pragma once

#include "modes/range_simulation/records/academy_finals_clock_state.h"

namespace tarvex::simulation
{

// The clock as the screen and the displays read it. Held (not printed): the window waits for the
// range officer because a real seat still owes shots.
struct TxFinalsClockView {
    AcademyFinalsWindow window = AcademyFinalsWindow::sighting;
    int shotNumber = 0;
    int remainingSeconds = 0;
    bool windowOpen = false;
    TxFinalsCommandPhase commandPhase = TxFinalsCommandPhase::idle;
    bool armed = false;
    bool held = false;

    static TxFinalsClockView of(const AcademyFinalsClockState& state);
    QString toString() const;
    bool operator==(const TxFinalsClockView&) const = default;
};

} // namespace tarvex::simulation
