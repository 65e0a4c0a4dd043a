#include "modes/academy/ui/academy_screen_registration.h"

#include "lane_display/ui/lane_mode_views.h"
#include "modes/academy/ui/academy_dialog_frame.h"
#include "modes/academy/ui/academy_hub_page.h"
#include "modes/academy/ui/academy_tour_dialog.h"
#include "modes/academy/ui/advanced_features_hold_gauge.h"
#include "modes/academy/ui/catch_me_page.h"
#include "modes/academy/ui/solo_academy_screen.h"
#include "modes/academy/ui/tx_challenger_page.h"
#include "modes/academy/ui/tx_spread_page.h"
#include "modes/challenges/catch_me/catch_me_service.h"
#include "modes/challenges/spread_trainer/tx_spread_service.h"
#include "modes/challenges/spread_trainer/tx_trainer_service.h"
#include "platform/preference_store.h"
#include "players/ui/player_pages.h"
#include "shell/service_lookup.h"
#include "shell/system_actions.h"
#include "solo/screen/solo_mode_engines.h"

#include <QCoreApplication>

namespace tarvex::academy
{

void registerAcademyScreens(
    shell::ServiceLocator& locator, lane_display::LaneModeViews& laneViews, players::PlayerPages& pages)
{
    auto services = std::make_shared<AcademyUiServices>();
    services->stats = std::make_shared<AcademyStatsLoader>();
    auto audio = std::make_shared<std::shared_ptr<SoloAcademyAudio>>();
    auto preferences = std::make_shared<PreferenceStore>();
    services->audio = [audio, preferences] {
        if (!*audio) {
            *audio = std::make_shared<SoloAcademyAudio>(*preferences);
            // The shot sounds' players go while the application still runs: the media back end
            // is gone by the time the process's statics, which hold these services, are.
            if (QCoreApplication* application = QCoreApplication::instance()) {
                auto* keeper = new QObject(application);
                const std::weak_ptr<std::shared_ptr<SoloAcademyAudio>> held = audio;
                QObject::connect(keeper, &QObject::destroyed, keeper, [held] {
                    if (const auto holder = held.lock()) {
                        holder->reset();
                    }
                });
            }
        }
        return *audio;
    };
    // Read at each return to the match selection: a test's new home registers its own list.
    services->players = [&locator] { return shell::lookupIfRegistered<players::PlayerRepository>(locator); };
    services->tour = [&locator] { return shell::lookupIfRegistered<players::AcademyTourService>(locator); };
    services->actions = [&locator] { return shell::registeredSystemActions(locator); };
    services->pages = &pages;
    players::ui::SoloHomeScreens& home = pages.home;
    home.academyHub = [services](const players::Player& player) -> QWidget* {
        return new AcademyHubPage(services, player);
    };
    home.academyTour
        = [services](const players::Player& player, players::ui::SoloHomeScreens::TourClosed closed,
              const std::optional<QString>& modeKey) -> QWidget* {
        return AcademyTourDialog::desktopPage(
            services, AcademyTourDialog::Desktop { player, modeKey, std::move(closed) });
    };
    // A played mode leaves its sounds to the lane; the lane's next wait silences them, and makes
    // none when the Academy never opened.
    laneViews.setAcademyAudioStop([audio] {
        if (*audio) {
            (*audio)->release();
        }
    });
    laneViews.setAcademy([services](lane_display::DisplayStateService& service,
                             lane_display::LaneDisplayEnvironmentPtr environment) -> QWidget* {
        return new SoloAcademyScreen(service, std::move(environment), services);
    });
    home.academyCompetitionCount = [services] { return services->stats->fetchLiveStats().totalCompetitions; };
    // The three training modules' own pages, under the hub's mode keys.
    home.academyModePages.insert(
        QStringLiteral("challenger"), [&locator](const players::Player& player) -> QWidget* {
            return new TxChallengerPage(player, shell::lookupIfRegistered<modes::TXTrainerService>(locator),
                systemModulePageClock(), shell::registeredSystemActions(locator));
        });
    home.academyModePages.insert(
        QStringLiteral("spread"), [&locator](const players::Player& player) -> QWidget* {
            return new TxSpreadPage(player, shell::lookupIfRegistered<modes::TXSpreadService>(locator));
        });
    home.academyModePages.insert(
        QStringLiteral("catchMe"), [&locator](const players::Player& player) -> QWidget* {
            return new CatchMePage(player, shell::lookupIfRegistered<modes::CatchMeService>(locator));
        });
}

void installAdvancedFeaturesGauge(solo::SoloModeEngines& engines)
{
    engines.advancedFeaturesGauge = [](QWidget* screen, int size, std::function<void()> unlocked,
                                        shell::AdvancedFeaturesService* service, QWidget* parent) -> QAbstractButton* {
        return new AdvancedFeaturesHoldGauge(size, std::move(unlocked), screen, service, parent);
    };
}

} // namespace tarvex::academy
