#pragma once

#include "modes/range_simulation/records/academy_catalog_event.h"
#include "modes/range_simulation/records/tx_finals_standing.h"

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

// Writes the seat's scoresheet from its lane's match shots, tells where it went on the screen and
// hands it to the share sheet; a failure is told there too. Nothing without a lane manager, and
// nothing is shown once the screen is gone. The share sheet is the actions' (none: the desktop's own).
void shareAcademyFinalsScoresheet(QWidget* screen, const range::LaneManager* lanes, const AcademyCatalogEvent& event,
    const TxFinalsSeat& seat, int finalPlace, std::shared_ptr<shell::SystemActions> actions = nullptr);
// Writes the standings of every seat in their final order and shares them as above.
void shareAcademyFinalsStandings(QWidget* screen, const AcademyCatalogEvent& event,
    const QList<TxFinalsStanding>& standings, std::shared_ptr<shell::SystemActions> actions = nullptr);

} // namespace tarvex::simulation
