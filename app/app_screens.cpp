/*
 * Wires the application's screens and modes together in one straight run of registration calls.
 * Most calls receive the service locator; beside it, six function-local statics serve as shared
 * slots, handed to several modules so that what one contributes can reach another without either
 * naming the other. The lane views, for example, go to the challenge, shadow and field installers
 * as well as to the lane display itself. Nothing is returned or checked here, so a step that fails
 * can only show it by throwing or through its own module.
 */
#include "app_screens.h"

#include "accounts/clubs/ui/club_screen_registration.h"
#include "accounts/ui/account_screen_registration.h"
#include "analysis/sessions/training_screen_registration.h"
#include "analysis/ui/analysis_screen_registration.h"
#include "audio/ui/door_shot_sound.h"
#include "biometrics/ui/analysis/velorin_analysis_route.h"
#include "lane_display/ui/lane_display_entry.h"
#include "lane_display/ui/lane_mode_views.h"
#include "modes/academy/ui/academy_screen_registration.h"
#include "modes/challenges/challenge_desktop_presenters.h"
#include "modes/field/ui/field_screens.h"
#include "modes/field_hosts/field_hosts_registration.h"
#include "modes/field_hosts/field_mode_pages.h"
#include "modes/field_hosts/field_mode_presenter.h"
#include "modes/mode_registration.h"
#include "modes/range_simulation/ui/range_simulation_registration.h"
#include "modes/shadow/shadow_desktop_presenters.h"
#include "modes/shadow/ui/shadow_match_screens.h"
#include "modes/shadow/ui/shadow_screens.h"
#include "modes/ui/academy_mode_launcher.h"
#include "modes/ui/catch_me_lane_outcome_dialog.h"
#include "modes/ui/catch_me_overlay_host.h"
#include "modes/ui/catch_me_screen_presenter.h"
#include "modes/ui/catch_me_status_panel.h"
#include "modes/ui/historical/historical_screen_registration.h"
#include "modes/ui/historical/lane/lane_chooser_pages.h"
#include "modes/ui/tx_challenge_lane_pages.h"
#include "modes/ui/tx_challenge_screen_presenter.h"
#include "players/ui/player_screen_registration.h"
#include "players/ui/players_hub_screen.h"
#include "range/competition_ui/competition_ui_registration.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/finals_documents/finals_pdf_actions.h"
#include "range/finals_ui/finals_list_screen.h"
#include "range/lanes/ui/range_lane_screen_registration.h"
#include "range/relay_run/ui/relay_run_registration.h"
#include "range/scheduling/ui/day_planner_screen.h"
#include "reports/match_film/ui/match_video_opener.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "reports/velorin/ui/velorin_session_export.h"
#include "shell/service_locator.h"
#include "solo/screen/solo_mode_engines.h"
#include "solo/views/solo_screen_registration.h"
#include "tv/ui/tv_main.h"

namespace tarvex
{

// The statics are built on the first call and reused afterwards, so a second call, even with a
// different locator, hands out the same slot objects with whatever they already hold. A local
// without static would be destroyed on return, leaving a dangling reference in any module that had
// kept one.
void registerApplicationScreens(shell::ServiceLocator& locator)
{
    // What the modes bring to the lane's shooting screen, for the life of the process.
    static lane_display::LaneModeViews laneModeViews;
    // The engines and steps the modes bring to the solo screen, likewise.
    static solo::SoloModeEngines soloModeEngines;
    // How the desktop challenge runs are told, filled by the challenges' screens.
    static modes::ChallengeDesktopPresenters challengePresenters;
    // What the two desktop shadow races show, filled by their screens.
    static shadow::ShadowDesktopPresenters shadowPresenters;
    // The pages the desktop field modes open, filled by the field pages.
    static field::FieldModePresenter fieldPresenter;
    // What the lane's historical choosers start, filled by the lane modes.
    static historical::LaneHistoricalStarts laneStarts;
    // Takes no locator, so whatever this installs is not tied to the registry passed in.
    audio::DoorShotSound::install();
    // On a first call the engines object is still as default-constructed here; the solo modes,
    // shadow and field calls receive it later. An engine looked up during this call, rather than
    // when a screen opens, would miss theirs.
    solo::registerSoloScreen(locator, soloModeEngines);
    // Receives the challenge presenters ahead of the two screen presenter installers below, which
    // are handed the same object.
    modes::registerSoloModes(locator, soloModeEngines, challengePresenters);
    modes::installAcademyModeLauncher(locator, laneStarts);
    modes::installCatchMeScreenPresenter(locator, challengePresenters);
    modes::installCatchMeLaneOutcomePresenter(locator, laneModeViews);
    // The overlay and the status panel get only the lane views, so that slot is their one link to
    // the rest of this list.
    modes::installCatchMeLaneOverlay(laneModeViews);
    modes::installCatchMeLaneStatusPanel(laneModeViews);
    modes::installTxChallengeLaneViews(locator, laneModeViews);
    modes::installTxChallengeScreenPresenter(locator, challengePresenters);
    players::registerPlayerScreens(locator);
    analysis::registerAnalysisScreens(locator);
    players::registerPlayersHub(locator);
    range::registerRangeLaneScreens(locator);
    analysis::registerTrainingScreens(locator);
    range::registerRangeDashboard();
    range::contest::registerCompetitionScreens(locator);
    range::contest::registerSchedulingScreens(locator);
    range::contest::registerRelayRunScreens(locator);
    tv::registerTvScreens();
    // By this point the Catch Me and TX challenge installers have had the lane views, while the
    // shadow and field ones have not. The lane display therefore shares a slot that may still gain
    // entries after this call returns.
    lane_display::registerLaneDisplayScreens(locator, laneModeViews);
    finals::registerFinalsScreens(locator);
    academy::registerAcademyScreens(locator);
    historical::registerHistoricalScreens(locator);
    range::registerFinalsDocuments(locator);
    accounts::registerAccountScreens(locator);
    clubs::registerClubScreens(locator);
    match_report::registerMatchReportScreens(locator);
    reports::registerMatchVideo(locator);
    biometrics::registerVelorinAnalysisScreens(locator);
    reports::registerVelorinSessionPdf(locator);
    simulation::registerRangeSimulationScreens(locator);
    // Both shadow calls take the same four slots, so lane views, solo engines, presenters and
    // historical starts are shared between the two races. A new shadow mode needs these same
    // instances, not fresh ones.
    shadow::installShadowFinalsScreens(locator, laneModeViews, soloModeEngines, shadowPresenters, laneStarts);
    shadow::installShadowMatchScreens(locator, laneModeViews, soloModeEngines, shadowPresenters, laneStarts);
    field::installFieldScreens(locator);
    field::installFieldModeHosts(locator, laneModeViews, soloModeEngines, fieldPresenter, laneStarts);
    // Must get the same presenter as the hosts call above: separate instances would leave the
    // hosts with one that these pages never reach.
    field::installFieldModePages(locator, laneModeViews, fieldPresenter);
}

} // namespace tarvex
