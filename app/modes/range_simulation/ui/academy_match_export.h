#pragma once

#include "modes/range_simulation/academy_phase.h"
#include "modes/range_simulation/records/simulation_lineup.h"
#include "modes/range_simulation/documents/academy_match_pdf_service.h"

#include <QList>
#include <memory>

class QWidget;

namespace tarvex::range
{
class LaneManager;
}

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::simulation
{

simulation::AcademyMatchPdfScope academyPdfScopeFor(AcademyMatchCompleteAction action);

// Copies of the shots of every seated lane the lane manager knows; other lanes are skipped.
QList<simulation::AcademyMatchPdfPlayer> academyPdfPlayersFromLanes(
    const SimulationLineup& lineup, const range::LaneManager& lanes);

// Writes the match document, tells where it went on the screen and hands it to the share sheet;
// a failure is told there too. Nothing is shown once the screen is gone.
// The share sheet is the actions' (none: the desktop's own).
void shareAcademyMatchPdf(QWidget* screen, const SimulationLineup& lineup,
    const QList<simulation::AcademyMatchPdfPlayer>& players, qint64 elapsedMs, bool inProgress,
    simulation::AcademyMatchPdfScope scope, std::shared_ptr<shell::SystemActions> actions = nullptr);

} // namespace tarvex::simulation
