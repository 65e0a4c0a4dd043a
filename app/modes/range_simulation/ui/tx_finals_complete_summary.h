#pragma once

#include "modes/range_simulation/records/academy_catalog_event.h"
#include "modes/range_simulation/records/tx_finals_standing.h"

#include <QList>
#include <QWidget>
#include <memory>

class QHBoxLayout;
class QLabel;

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

// The end of a range final on the range officer's screen: the trophy and "FINAL COMPLETE", the
// three medal chips, "Export PDF" for the standings and a scoresheet button per real seat.
class TxFinalsCompleteSummary : public QWidget
{
    Q_OBJECT

public:
    // The lanes give the real seats' shots for their scoresheets; without them those buttons do
    // nothing. The documents' share sheet is the actions' (none: the desktop's own).
    TxFinalsCompleteSummary(const range::LaneManager* lanes, AcademyCatalogEvent event,
        std::shared_ptr<shell::SystemActions> actions = nullptr, QWidget* parent = nullptr);

    void setStandings(const QList<TxFinalsStanding>& standings);

private:
    void rebuild();

    const range::LaneManager* m_lanes = nullptr;
    AcademyCatalogEvent m_event;
    std::shared_ptr<shell::SystemActions> m_systemActions;
    QList<TxFinalsStanding> m_standings;
    QHBoxLayout* m_chips = nullptr;
    QHBoxLayout* m_actions = nullptr;
};

} // namespace tarvex::simulation
