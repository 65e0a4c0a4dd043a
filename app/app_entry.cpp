#include "modes/academy/ui/academy_screen_registration.h"
#include "accounts/clubs/ui/club_screen_registration.h"
#include "accounts/ui/account_screen_registration.h"
#include "analysis/ui/analysis_screen_registration.h"
#include "app_main.h"
#include "audio/ui/door_shot_sound.h"
#include "biometrics/ui/analysis/velorin_analysis_route.h"
#include "channel/host_interface.h"
#include "range/relay_run/ui/relay_run_registration.h"
#include "range/scheduling/ui/day_planner_screen.h"
#include "range/competition_ui/competition_ui_registration.h"
#include "range/finals_ui/finals_list_screen.h"
#include "lane_display/ui/lane_display_entry.h"
#include "modes/mode_registration.h"
#include "modes/ui/academy_mode_launcher.h"
#include "modes/ui/catch_me_lane_outcome_dialog.h"
#include "modes/ui/catch_me_overlay_host.h"
#include "modes/ui/catch_me_screen_presenter.h"
#include "modes/ui/catch_me_status_panel.h"
#include "modes/ui/historical/historical_screen_registration.h"
#include "modes/field_hosts/field_hosts_registration.h"
#include "modes/field_hosts/field_mode_pages.h"
#include "modes/ui/tx_challenge_lane_pages.h"
#include "modes/ui/tx_challenge_screen_presenter.h"
#include "modes/range_simulation/ui/range_simulation_registration.h"
#include "modes/shadow/ui/shadow_screens.h"
#include "modes/shadow/ui/shadow_match_screens.h"
#include "modes/field/ui/field_screens.h"
#include "players/ui/player_screen_registration.h"
#include "players/ui/players_hub_screen.h"
#include "range/finals_documents/finals_pdf_actions.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "range/lanes/ui/range_lane_screen_registration.h"
#include "shell/service_locator.h"
#include "solo/views/solo_screen_registration.h"
#include "analysis/sessions/training_screen_registration.h"
#include "tv/ui/tv_main.h"
#include "reports/match_film/ui/match_video_opener.h"
#include "reports/velorin/ui/velorin_session_export.h"

extern "C" __attribute__((visibility("default"))) int tarvex_app_start(
    const tarvex::channel::HostInterface* host)
{
    if (host == nullptr || host->contentArea == nullptr || host->messenger == nullptr) {
        return 1;
    }
    // The one place the screens' registrations take the process's registry from.
    tarvex::shell::ServiceLocator& locator = tarvex::shell::ServiceLocator::instance();
    tarvex::audio::DoorShotSound::install();
    tarvex::solo::registerSoloScreen(locator);
    tarvex::modes::registerSoloModes(locator);
    tarvex::modes::installAcademyModeLauncher(locator);
    tarvex::modes::installCatchMeScreenPresenter(locator);
    tarvex::modes::installCatchMeLaneOutcomePresenter(locator);
    tarvex::modes::installCatchMeLaneOverlay();
    tarvex::modes::installCatchMeLaneStatusPanel();
    tarvex::modes::installTxChallengeLaneViews(locator);
    tarvex::modes::installTxChallengeScreenPresenter(locator);
    tarvex::players::registerPlayerScreens(locator);
    tarvex::analysis::registerAnalysisScreens(locator);
    tarvex::players::registerPlayersHub(locator);
    tarvex::range::registerRangeLaneScreens(locator);
    tarvex::analysis::registerTrainingScreens(locator);
    tarvex::range::registerRangeDashboard();
    tarvex::range::contest::registerCompetitionScreens(locator);
    tarvex::range::contest::registerSchedulingScreens(locator);
    tarvex::range::contest::registerRelayRunScreens(locator);
    tarvex::tv::registerTvScreens();
    tarvex::lane_display::registerLaneDisplayScreens(locator);
    tarvex::finals::registerFinalsScreens(locator);
    tarvex::academy::registerAcademyScreens(locator);
    tarvex::historical::registerHistoricalScreens(locator);
    tarvex::range::registerFinalsDocuments(locator);
    tarvex::accounts::registerAccountScreens(locator);
    tarvex::clubs::registerClubScreens(locator);
    tarvex::match_report::registerMatchReportScreens(locator);
    tarvex::reports::registerMatchVideo(locator);
    tarvex::biometrics::registerVelorinAnalysisScreens(locator);
    tarvex::reports::registerVelorinSessionPdf(locator);
    tarvex::simulation::registerRangeSimulationScreens(locator);
    tarvex::shadow::installShadowFinalsScreens(locator);
    tarvex::shadow::installShadowMatchScreens(locator);
    tarvex::field::installFieldScreens(locator);
    tarvex::field::installFieldModeHosts(locator);
    tarvex::field::installFieldModePages(locator);
    tarvex::startApplication(*host);
    return 0;
}
