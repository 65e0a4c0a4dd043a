/*
 * Runs the modules' registrations in one fixed sequence, so that the application's screens can be
 * reached from the shell, the lane and the solo screen. It keeps no state of its own: what the
 * modules bring goes into the service locator or into the registers passed in by reference.
 * Several modules receive the same register, which is how one can open pages that another builds
 * without including it. The calls run synchronously, one after another.
 */
#include "composition/application_screens.h"
#include "composition/analysis_registers.h"
#include "composition/desk_registers.h"
#include "composition/mode_registers.h"

#include "accounts/clubs/ui/club_screen_registration.h"
#include "accounts/ui/account_screen_registration.h"
#include "accounts/ui/club_screen_slots.h"
#include "analysis/sessions/training_screen_registration.h"
#include "analysis/ui/analysis_screen_registration.h"
#include "audio/ui/door_shot_sound.h"
#include "biometrics/ui/analysis/velorin_analysis_route.h"
#include "lane_display/ui/lane_display_entry.h"
#include "lane_display/ui/lane_mode_views.h"
#include "modes/academy/ui/academy_screen_registration.h"
#include "modes/field/ui/field_screens.h"
#include "modes/field_hosts/field_hosts_registration.h"
#include "modes/field_hosts/field_mode_pages.h"
#include "modes/mode_registration.h"
#include "modes/range_simulation/ui/range_simulation_registration.h"
#include "modes/shadow/ui/shadow_match_screens.h"
#include "modes/shadow/ui/shadow_screens.h"
#include "modes/ui/academy_mode_launcher.h"
#include "modes/ui/catch_me_lane_outcome_dialog.h"
#include "modes/ui/catch_me_overlay_host.h"
#include "modes/ui/catch_me_screen_presenter.h"
#include "modes/ui/catch_me_status_panel.h"
#include "modes/ui/historical/historical_screen_registration.h"
#include "modes/ui/lane_finals_mode.h"
#include "modes/ui/tx_challenge_lane_pages.h"
#include "modes/ui/tx_challenge_screen_presenter.h"
#include "players/ui/match_report_slot.h"
#include "players/ui/player_pages.h"
#include "players/ui/player_screen_registration.h"
#include "players/ui/players_hub_screen.h"
#include "range/competition_ui/competition_screens.h"
#include "range/competition_ui/competition_ui_registration.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/finals_documents/finals_pdf_actions.h"
#include "range/finals_ui/finals_list_screen.h"
#include "range/finals_ui/finals_screens.h"
#include "range/lanes/ui/range_lane_screen_registration.h"
#include "range/relay_run/ui/relay_run_registration.h"
#include "range/scheduling/ui/day_planner_screen.h"
#include "reports/match_film/ui/match_video_opener.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "reports/velorin/ui/velorin_session_export.h"
#include "shell/service_locator.h"
#include "shell/ui/shell_routes.h"
#include "solo/screen/solo_mode_engines.h"
#include "solo/views/solo_screen_registration.h"
#include "tv/ui/tv_main.h"

namespace tarvex::composition
{

// The registers come as non-const references because the modules write into them. The shared
// pointer itself stays unchanged, but it must not be null: it is dereferenced below to let the
// report modules fill the object.
void registerApplicationScreens(shell::ServiceLocator& locator, shell::ShellRoutes& routes,
    lane_display::LaneModeViews& laneModeViews, solo::SoloModeEngines& soloModeEngines, DeskRegisters& desk,
    ModeRegisters& modeRegisters, players::PlayerPages& playerPages,
    const std::shared_ptr<players::ui::MatchReportPages>& reportPages, AnalysisRegisters& analysis)
{
    audio::DoorShotSound::install(routes.roles);
    solo::registerSoloScreen(locator, soloModeEngines, playerPages, routes);
    modes::registerSoloModes(locator, soloModeEngines, modeRegisters.challenges);
    // laneStarts and history go to the Shadow and field hosts further down as well, so these modes
    // have to be given the same two objects.
    modes::installAcademyModeLauncher(locator, laneModeViews, modeRegisters.laneStarts, modeRegisters.history);
    modes::installLaneFinalsMode(laneModeViews);
    // The solo screen and the lane keep separate registers, so Catch Me is installed in both: this
    // presenter goes with the solo engines, the three calls after it with the lane's views.
    modes::installCatchMeScreenPresenter(locator, soloModeEngines, modeRegisters.challenges, playerPages);
    modes::installCatchMeLaneOutcomePresenter(locator, laneModeViews);
    modes::installCatchMeLaneOverlay(laneModeViews);
    modes::installCatchMeLaneStatusPanel(laneModeViews);
    modes::installTxChallengeLaneViews(locator, laneModeViews);
    modes::installTxChallengeScreenPresenter(locator, soloModeEngines, modeRegisters.challenges, playerPages);
    players::registerPlayerScreens(locator, playerPages);
    analysis::registerAnalysisScreens(locator, playerPages.home);
    players::registerPlayersHub(routes.roles, locator, playerPages);
    range::registerRangeLaneScreens(routes.roles, locator);
    analysis::registerTrainingScreens(locator, playerPages.home);
    // The same dashboard register is also handed to scheduling, the relay run, the finals and the
    // range simulation below; a separate object for one of them would cut it off from the others.
    range::registerRangeDashboard(routes.roles, locator, desk.dashboard);
    range::contest::registerCompetitionScreens(routes.roles, locator, desk.competition);
    range::contest::registerSchedulingScreens(locator, desk.competition, desk.dashboard);
    range::contest::registerRelayRunScreens(routes.roles, locator, desk.competition, desk.dashboard);
    tv::registerTvScreens(routes.roles);
    lane_display::registerLaneDisplayScreens(routes.roles, locator, laneModeViews);
    range::finals_ui::registerFinalsScreens(routes.roles, locator, desk.competition, desk.finals, desk.dashboard);
    academy::registerAcademyScreens(locator, laneModeViews, playerPages);
    academy::installAdvancedFeaturesGauge(soloModeEngines);
    historical::registerHistoricalScreens(locator, laneModeViews, modeRegisters.history, playerPages.home);
    // Takes the finals register that the finals screens were given above, which joins the
    // documents to those screens without a direct call between the two modules.
    range::registerFinalsDocuments(locator, desk.finals);
    // The account and club registrations share desk.clubs, so both must be given the same object.
    accounts::registerAccountScreens(routes.roles, locator, desk.clubs);
    clubs::registerClubScreens(locator, desk.clubs, playerPages);
    // The registry shares ownership of the very object that the next three calls receive by
    // reference. Handing them a different one would leave the pages they fill out of reach of
    // screens that look them up in the registry.
    locator.registerInstance<players::ui::MatchReportPages>(reportPages);
    match_report::registerMatchReportScreens(locator, *reportPages);
    reports::registerMatchVideo(locator, *reportPages);
    biometrics::registerVelorinAnalysisScreens(locator, *reportPages, analysis.velorin);
    // Comes after the analysis screens were registered with the same extras. That order works
    // because the extras are read when an analysis opens, not during registration.
    reports::registerVelorinSessionPdf(locator, analysis.velorin);
    simulation::registerRangeSimulationScreens(
        routes.roles, locator, desk.dashboard, modeRegisters.simulationTicks);
    // The finals and the match are installed separately but get identical arguments, so both work
    // on one shadow register and one set of lane starts and history.
    shadow::installShadowFinalsScreens(locator, laneModeViews, soloModeEngines, modeRegisters.shadow,
        modeRegisters.laneStarts, modeRegisters.history);
    shadow::installShadowMatchScreens(locator, laneModeViews, soloModeEngines, modeRegisters.shadow,
        modeRegisters.laneStarts, modeRegisters.history);
    field::installFieldScreens(locator, modeRegisters.history);
    field::installFieldModeHosts(locator, laneModeViews, soloModeEngines, modeRegisters.field,
        modeRegisters.laneStarts, modeRegisters.history);
    // Gets the same field register as the mode hosts above, so hosts and pages meet in one object.
    field::installFieldModePages(locator, laneModeViews, modeRegisters.field);
}

} // namespace tarvex::composition
