#pragma once

#include "modes/range_simulation/records/academy_catalog_event.h"
#include "modes/range_simulation/records/historical_competitor.h"
#include "players/player.h"
#include "target/discovered_device.h"

#include <optional>

namespace tarvex::simulation
{

// The address of a lane that has no target connection.
inline constexpr const char* kManualLaneAddress = "0.0.0.0";

// One real lane of a simulation: its number, its target (a manual lane carries "0.0.0.0") and the
// shooter seated there, if any.
struct RealLaneAssignment {
    int lane = 0;
    target::DiscoveredDevice target;
    std::optional<players::Player> player;

    bool isManual() const { return target.ip.isEmpty() || target.ip == QLatin1String(kManualLaneAddress); }
};

// What the setup hands to the live race: the event, its field of ghosts and the real lanes.
struct SimulationLineup {
    AcademyCatalogEvent event;
    HistoricalField field;
    QList<RealLaneAssignment> lanes;
};

} // namespace tarvex::simulation
