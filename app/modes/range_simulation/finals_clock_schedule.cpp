/*
 * Holds the timetable of the final and the rules that tie a window to its shots. The clock walks
 * the list by index, while the replayer and the shot counting use the tag and the number of shots
 * owed. All of it is fixed data or pure functions of the arguments.
 */
#include "modes/range_simulation/finals_clock_schedule.h"

namespace tarvex::simulation
{

namespace
{

QList<FinalsClockStep> buildFinalsSchedule()
{
    using W = AcademyFinalsWindow;
    // A break repeats the shot number of the step before it, since no competition shot is fired in
    // it.
    QList<FinalsClockStep> steps {
        { W::sighting, 300, 0, false, true },
        { W::breakGap, 60, 0, false, false },
        { W::series1, 250, 5, true, true },
        { W::breakGap, 60, 5, false, false },
        { W::series2, 250, 10, true, true },
        { W::breakGap, 60, 10, false, false },
    };
    // Each shot adds two steps: shot 11 sits at index 6 with its break at 7, and shot 12 at index
    // 8.
    for (int shot = 11; shot <= 22; ++shot) {
        steps.append({ W::single, 50, shot, true, true });
        steps.append({ W::breakGap, 30, shot, false, false });
    }
    steps.append({ W::medal, 50, 23, true, true });
    steps.append({ W::breakGap, 30, 23, false, false });
    // The last medal shot leads straight to done, with no break between.
    steps.append({ W::medal, 50, 24, true, true });
    steps.append({ W::done, 0, 24, false, false });
    return steps;
}

} // namespace

const QList<FinalsClockStep>& finalsSchedule()
{
    // Built on the first call and never changed, so references to its steps stay valid while the
    // program runs.
    static const QList<FinalsClockStep> schedule = buildFinalsSchedule();
    return schedule;
}

AcademyFinalsWindow effectiveWindow(const AcademyFinalsClockState& state)
{
    if (state.window != AcademyFinalsWindow::breakGap) {
        return state.window;
    }
    // The number belongs to the window just finished: the break after shot 22 still counts as
    // single, the one after 23 as medal.
    if (state.shotNumber < 1) {
        return AcademyFinalsWindow::sighting;
    }
    if (state.shotNumber <= 5) {
        return AcademyFinalsWindow::series1;
    }
    if (state.shotNumber <= 10) {
        return AcademyFinalsWindow::series2;
    }
    if (state.shotNumber > 22) {
        return AcademyFinalsWindow::medal;
    }
    return AcademyFinalsWindow::single;
}

std::optional<QString> finalsWindowTag(AcademyFinalsWindow window, int shotNumber)
{
    switch (window) {
    case AcademyFinalsWindow::series1:
        return QStringLiteral("series1");
    case AcademyFinalsWindow::series2:
        return QStringLiteral("series2");
    case AcademyFinalsWindow::single:
    case AcademyFinalsWindow::medal:
        // Medal shots share the prefix of the single shots, so shot 23 gives "single_23".
        return QStringLiteral("single_%1").arg(shotNumber);
    default:
        break;
    }
    return std::nullopt;
}

int expectedShotsOf(AcademyFinalsWindow window)
{
    switch (window) {
    case AcademyFinalsWindow::series1:
    case AcademyFinalsWindow::series2:
        return 5;
    case AcademyFinalsWindow::single:
    case AcademyFinalsWindow::medal:
        return 1;
    default:
        break;
    }
    return 0;
}

} // namespace tarvex::simulation
