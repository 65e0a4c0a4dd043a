#pragma once

#include "modes/range_simulation/records/tx_finals_enums.h"

namespace tarvex::simulation
{

// Where the range final's clock stands. Held: the window's time ran out while a real seat still
// owes shots (not printed).
struct AcademyFinalsClockState {
    AcademyFinalsWindow window = AcademyFinalsWindow::sighting;
    int shotNumber = 0;
    int remainingSeconds = 0;
    bool windowOpen = false;
    TxFinalsCommandPhase commandPhase = TxFinalsCommandPhase::idle;
    bool armed = false;
    bool held = false;

    QString toString() const;
    bool operator==(const AcademyFinalsClockState&) const = default;
};

// The six printed fields of a clock state in the "Name(window: …, armed: …)" form.
QString clockFieldsText(const char* name, AcademyFinalsWindow window, int shotNumber, int remainingSeconds,
    bool windowOpen, TxFinalsCommandPhase commandPhase, bool armed);

} // namespace tarvex::simulation
