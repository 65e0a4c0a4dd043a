/*
 * Connects the field modes to the solo screen and to the lane by filling in factory and start
 * callbacks; no run begins here. Each callback looks up its services when it is called, not when
 * it is installed, so a database registered later is still found. The callbacks keep references to
 * the arguments, which must therefore outlive them.
 */
#include "modes/field_hosts/field_hosts_registration.h"

#include "modes/field_hosts/field_lane_starts.h"
#include "modes/field_hosts/field_mode_desktop.h"
#include "modes/historical/historical_data_services.h"
#include "modes/ui/historical/lobbies/mode_history_hooks.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_mode_engines.h"
#include "storage/database_helper.h"

namespace tarvex::field
{

namespace
{

// The modes whose lobbies are switched on through the history hooks below; a mode missing here is
// not enabled by this function.
constexpr training::MatchMode kFieldModes[] = { training::MatchMode::txFinalsComp,
    training::MatchMode::rankMe, training::MatchMode::championshipSim };

} // namespace

void installFieldModeHosts(shell::ServiceLocator& locator, const lane_display::LaneModeViews& views,
    solo::SoloModeEngines& engines, const FieldModePresenter& presenter,
    historical::LaneHistoricalStarts& starts, historical::ModeHistoryHooks& history,
    modes::ModeTimerSource& timers)
{
    // Called with the screen that needs the steps, and makes a new FieldModeDesktop each time.
    engines.createFieldModeSteps
        = [&locator, &presenter, &history](solo::HomeScreenController& screen) -> solo::SoloFieldModeSteps* {
        // May be null when the service is not registered, so the training data is passed as null
        // instead of being read through it.
        const auto services = shell::lookupIfRegistered<historical::HistoricalDataServices>(locator);
        return new FieldModeDesktop(screen, shell::lookupIfRegistered<storage::DatabaseHelper>(locator),
            services ? &services->training() : nullptr, presenter, &history);
    };
    for (const training::MatchMode mode : kFieldModes) {
        history.setLobbyModeEngine(mode, true);
    }
    // The lane keeps a run's row where its athlete's results live, as the desktop does.
    starts.rankMe = [&locator, &views](shell::Navigator& navigator,
                        const lane_display::AcademySessionContext& context, historical::RankMeChoice choice) {
        // The choice is moved on because the callback owns its copy, while the views are passed by
        // address and stay with their owner.
        return startLaneRankMe(navigator, context, std::move(choice), &views,
            shell::lookupIfRegistered<storage::DatabaseHelper>(locator));
    };
    starts.championshipSim
        = [&locator, &views](shell::Navigator& navigator, const lane_display::AcademySessionContext& context,
              historical::ChampSimChoice choice) {
              return startLaneChampSim(navigator, context, std::move(choice), &views,
                  shell::lookupIfRegistered<storage::DatabaseHelper>(locator));
          };
    // The closure copies this pointer, not the clock, so the timer source has to live as long as
    // the start callback can be called.
    modes::ModeTimerSource* source = &timers;
    starts.txFinals
        = [source, &locator, &views](shell::Navigator& navigator,
              const lane_display::AcademySessionContext& context, historical::TxFinalsChoice choice) {
              // Of the three lane starts only this one is handed the clock.
              return startLaneTxFinals(navigator, context, std::move(choice), &views, *source,
                  shell::lookupIfRegistered<storage::DatabaseHelper>(locator));
          };
}

} // namespace tarvex::field
