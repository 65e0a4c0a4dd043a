#pragma once

#include "channel/host_interface.h"
#include "composition/analysis_registers.h"
#include "composition/desk_registers.h"
#include "composition/mode_registers.h"
#include "lane_display/ui/lane_mode_views.h"
#include "players/ui/player_pages.h"
#include "shell/ui/shell_routes.h"
#include "solo/screen/solo_mode_engines.h"

#include <QCoroTask>

#include <memory>

namespace tarvex::shell
{
class AppRoot;
class ServiceLocator;
struct ProcessHooks;
} // namespace tarvex::shell

namespace tarvex::players::ui
{
struct MatchReportPages;
} // namespace tarvex::players::ui

namespace tarvex::composition
{

// The one place that knows every module: it owns the registers the modes fill for the screens
// below them, puts every screen and service into the one registry it is handed, and starts the
// application. The entry point owns the process's root; it lives as long as the process.
class CompositionRoot {
public:
    explicit CompositionRoot(shell::ServiceLocator& locator);
    // A root over shell routes its caller owns and fills, which must outlive the root view.
    CompositionRoot(shell::ServiceLocator& locator, shell::ShellRoutes& routes);
    CompositionRoot(const CompositionRoot&) = delete;
    CompositionRoot& operator=(const CompositionRoot&) = delete;

    shell::ServiceLocator& locator() { return m_locator; }
    lane_display::LaneModeViews& laneModeViews() { return m_laneModeViews; }
    solo::SoloModeEngines& soloModeEngines() { return m_soloModeEngines; }
    DeskRegisters& deskRegisters() { return m_desk; }
    ModeRegisters& modeRegisters() { return m_modes; }
    players::PlayerPages& playerPages() { return m_playerPages; }
    AnalysisRegisters& analysisRegisters() { return m_analysis; }
    shell::ShellRoutes& shellRoutes() { return *m_routes; }
    shell::ProcessHooks& processHooks() { return *m_processHooks; }
    players::ui::MatchReportPages& reportPages() { return *m_reportPages; }

    // Every screen, page and mode host the application shows, before the first screen opens.
    void registerScreens();

    // The modules' services, after the registry's own: run once, by the boot gate.
    QCoro::Task<void> registerServices();

    // Prepares the process, runs the boot gate and the registry, then shows the root view inside
    // the host's content area; completes with the root view once it is shown (null when a
    // start-up step failed and an error page is shown instead).
    QCoro::Task<shell::AppRoot*> run(channel::HostInterface host);

    // The library's main: the screens, the process's logging and the run above, started, not
    // awaited.
    void start(const channel::HostInterface& host);

private:
    shell::ServiceLocator& m_locator;
    // What the modes' screens fill for the runs they start later; the engines and the lane's views
    // below hold on to it, so it outlives them.
    ModeRegisters m_modes;
    // What the modes bring to the lane's shooting screen.
    lane_display::LaneModeViews m_laneModeViews;
    // The engines and steps the modes bring to the solo screen.
    solo::SoloModeEngines m_soloModeEngines;
    // The pages the controller's desk and the account pages open that other modules build.
    DeskRegisters m_desk;
    // What the solo home, the player profiles and the players hub open that other modules build.
    players::PlayerPages m_playerPages;
    // What the report module brings to the analysis screens.
    AnalysisRegisters m_analysis;
    // Where the shell's screens lead above the shell; the root view's navigator carries them.
    shell::ShellRoutes m_ownRoutes;
    shell::ShellRoutes* m_routes;
    // What the modules' registries fill for the shell's moments; the registry and the root view
    // share it, so it lives as long as the last of them, past a root that only ran the start.
    std::shared_ptr<shell::ProcessHooks> m_processHooks;
    // The report and certificate pages the report module builds for the screens that open them; the
    // registry hands them to those screens' factories, and the screens hold on to them.
    std::shared_ptr<players::ui::MatchReportPages> m_reportPages;
};

// The start-up sequence on a root of its own, with only the screens its caller registered and the
// shell routes it filled, which must outlive the root view: for a caller that walks a part of the
// application.
QCoro::Task<shell::AppRoot*> runApplication(
    shell::ServiceLocator& locator, shell::ShellRoutes& routes, channel::HostInterface host);

} // namespace tarvex::composition
