#pragma once

#include <memory>

namespace tarvex::lane_display
{
class LaneModeViews;
}

namespace tarvex::players::ui
{
struct MatchReportPages;
}

namespace tarvex::shell
{
class ServiceLocator;
struct ShellRoutes;
}

namespace tarvex::solo
{
struct SoloModeEngines;
}

namespace tarvex::players
{
struct PlayerPages;
}

namespace tarvex::composition
{

struct AnalysisRegisters;
struct DeskRegisters;
struct ModeRegisters;

// Every screen, page and mode host the application shows, put into the registry and the
// registers handed in (the shell's routes among them) before the first screen opens: the one list the
// composition root and the tests that walk the whole application share, so both reach the same pages by the
// same roads. The registers must outlive every screen built from them; the report pages go into the registry,
// where the screens that open a report find them.
void registerApplicationScreens(shell::ServiceLocator& locator, shell::ShellRoutes& routes,
    lane_display::LaneModeViews& laneModeViews, solo::SoloModeEngines& soloModeEngines, DeskRegisters& desk,
    ModeRegisters& modeRegisters, players::PlayerPages& playerPages,
    const std::shared_ptr<players::ui::MatchReportPages>& reportPages, AnalysisRegisters& analysis);

} // namespace tarvex::composition
