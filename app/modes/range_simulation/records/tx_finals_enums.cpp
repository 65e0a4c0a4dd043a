/*
 * Gives the display label of a firing window; the shot number matters only for single and medal
 * windows, so single with 12 gives "Shot 12".
 */
#include "modes/range_simulation/records/tx_finals_enums.h"

namespace tarvex::simulation
{

QString windowLabel(AcademyFinalsWindow window, int shotNumber)
{
    switch (window) {
    case AcademyFinalsWindow::sighting:
        return QStringLiteral("Sighting");
    case AcademyFinalsWindow::series1:
        return QStringLiteral("Series 1");
    case AcademyFinalsWindow::series2:
        return QStringLiteral("Series 2");
    case AcademyFinalsWindow::single:
        return QStringLiteral("Shot %1").arg(shotNumber);
    case AcademyFinalsWindow::medal:
        return QStringLiteral("Medal shot %1").arg(shotNumber);
    case AcademyFinalsWindow::breakGap:
        return QStringLiteral("Break");
    case AcademyFinalsWindow::done:
        // Leaves the switch for the empty text below. With no default case, a compiler can warn
        // about a window added without a label.
        break;
    }
    return {};
}

} // namespace tarvex::simulation
