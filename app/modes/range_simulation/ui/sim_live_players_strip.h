#pragma once

#include "modes/range_simulation/records/simulation_lineup.h"

#include <QWidget>

namespace tarvex::simulation
{

// One "<name> — LIVE" chip per real player of the lineup, in lineup order.
class SimLivePlayersStrip : public QWidget
{
    Q_OBJECT

public:
    explicit SimLivePlayersStrip(const SimulationLineup& lineup, QWidget* parent = nullptr);
    int playerCount() const { return m_count; }

private:
    int m_count = 0;
};

} // namespace tarvex::simulation
