#pragma once

#include "modes/range_simulation/academy_finals_session_service.h"

#include <QList>

#include <functional>
#include <memory>

namespace tarvex::audio
{
class CrowdFx;
}

namespace tarvex::finals
{
class Announcer;
}

namespace tarvex::players
{
class PlayerRepository;
}

namespace tarvex::players::ui
{
struct MatchReportPages;
} // namespace tarvex::players::ui

namespace tarvex::shell
{
class AppSettingsRepository;
class SystemActions;
}

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::target
{
class NetworkScan;
}

namespace tarvex::training
{
class SessionRepository;
}

namespace tarvex::simulation
{

class SimTickSource;

// What the simulation's screens work with, handed to each by whoever opens it. A missing one
// leaves out what needs it (no stored runs, no players to seat, no scan), as it did when the
// registry lacked it.
struct SimulationServices {
    std::shared_ptr<storage::DatabaseHelper> database;
    std::shared_ptr<players::PlayerRepository> players;
    std::shared_ptr<training::SessionRepository> sessions;
    std::shared_ptr<target::NetworkScan> scan;
    std::shared_ptr<shell::AppSettingsRepository> settings;
    std::shared_ptr<finals::Announcer> announcer;
    std::shared_ptr<audio::CrowdFx> crowd;
    // The finals engine's sends to the range's TVs and lanes for these real lanes.
    std::function<AcademyFinalsSessionService::Outputs(const QList<int>& realLanes)> finalsOutputs;
    // The share sheet of the match and finals documents; none: the desktop's own.
    std::shared_ptr<shell::SystemActions> actions;
    // Where the live runs take their timers from; none: the event loop's, at the pace this
    // process's environment asks for.
    std::shared_ptr<SimTickSource> ticks;
    // Where a saved run's Velorin Analysis comes from; none opens the "not available" page.
    std::shared_ptr<const players::ui::MatchReportPages> reports;
};

} // namespace tarvex::simulation
