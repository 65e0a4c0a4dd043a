#pragma once

#include "modes/range_simulation/records/academy_finals_clock_state.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::simulation
{

// One step of the range final's schedule. The shot number is the count of competition shots fired
// once the step is over; open steps have the line open for firing.
struct FinalsClockStep {
    AcademyFinalsWindow window = AcademyFinalsWindow::sighting;
    int seconds = 0;
    int shotNumber = 0;
    bool competition = false;
    bool open = false;

    bool operator==(const FinalsClockStep&) const = default;
};

// The fixed 34 steps: sighting, two series of five, twelve single shots, two medal shots, each
// followed by its break, and done.
const QList<FinalsClockStep>& finalsSchedule();

// A break counts as the window around its shot number: below 1 sighting, up to 5 series 1, up to
// 10 series 2, above 22 medal, otherwise single.
AcademyFinalsWindow effectiveWindow(const AcademyFinalsClockState& state);

// "series1", "series2", "single_<n>" for single and medal windows; none otherwise.
std::optional<QString> finalsWindowTag(AcademyFinalsWindow window, int shotNumber);

// Shots a real seat owes in the window: 5 for a series, 1 for a single or medal shot, else 0.
int expectedShotsOf(AcademyFinalsWindow window);

} // namespace tarvex::simulation
