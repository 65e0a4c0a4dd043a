#include "modes/ui/historical/historical_screen_registration.h"

#include "lane_display/ui/lane_academy_slots.h"
#include "modes/historical/historical_data_services.h"
#include "shell/service_locator.h"

namespace tarvex::historical
{

void registerHistoricalScreens()
{
    CompetitionData::registerResources();
    auto services = std::make_shared<HistoricalDataServices>();
    // The lane choosers and the desktop lobbies find the same two instances here.
    shell::ServiceLocator::instance().registerInstance<HistoricalDataServices>(services);
    const lane_display::SoloAcademyBuilder academy = lane_display::soloAcademyBuilder();
    if (academy) {
        lane_display::setSoloAcademyBuilder(
            [academy, services](lane_display::DisplayStateService& service,
                lane_display::LaneDisplayEnvironmentPtr environment) -> QWidget* {
                // The choosers behind the Academy find the data in, or join its load.
                services->laneDisplay().loadCompetitionData();
                return academy(service, std::move(environment));
            });
    }
}

} // namespace tarvex::historical
