#include "players/ui/player_selection_flow.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/player_data_actions.h"
#include "players/player_essentials.h"
#include "players/player_repository.h"
#include "players/ui/complete_profile_dialog.h"
#include "players/ui/player_management_screen.h"
#include "players/ui/player_pin_check.h"
#include "players/ui/profile_completion_intro_dialog.h"
#include "players/ui/match_selector_screen.h"
#include "shell/ui/navigator.h"
#include "storage/database_helper.h"

#include <QCoroTimer>

#include <stdexcept>

namespace tarvex::players
{

namespace
{

constexpr char kSelectionTag[] = "PlayerManagement";

bool selectionShown(const QPointer<PlayerManagementScreen>& screen)
{
    return screen && screen->isShown();
}

QCoro::Task<> touchLastActive(PlayerScreenServices services, QString playerId)
{
    if (services.updateLastActive) {
        co_await services.updateLastActive(playerId);
    } else if (services.helper != nullptr) {
        co_await touchPlayerLastActive(*services.helper, playerId);
    }
}

} // namespace

QCoro::Task<> selectPlayerForTraining(QPointer<PlayerManagementScreen> screen, Player player)
{
    try {
        if (!selectionShown(screen)) {
            co_return;
        }
        const PlayerScreenServices services = screen->services();
        const PlayerFlowTimings timings = services.timings;
        const bool requirePin = screen->requirePin();

        if (requirePin) {
            const std::optional<bool> verified = co_await checkPlayerPinWithin(screen, player, timings.flowPinLimit,
                { QStringLiteral("PIN verification timed out"), QStringLiteral("PIN verification error: ") });
            if (!verified) {
                co_return;
            }
            if (!*verified) {
                debugLog(kSelectionTag, QStringLiteral("PIN verification failed - user cancelled or wrong PIN"));
                co_return;
            }
        }

        try {
            co_await withTimeLimit(touchLastActive(services, player.id), timings.lastActiveLimit,
                QStringLiteral("Player last active update timed out"));
        } catch (const TimeLimitExceeded&) {
            debugLog(kSelectionTag, QStringLiteral("Player last active update timed out"));
        } catch (const std::exception& e) {
            debugLog(kSelectionTag, QStringLiteral("Error updating player last active: ") + errorText(e));
        }

        if (!selectionShown(screen)) {
            co_return;
        }
        co_await QCoro::sleepFor(timings.settlePause);
        if (!selectionShown(screen)) {
            co_return;
        }

        const QSet<MissingEssential> missing
            = missingProfileItems(wasHandednessAsked(*services.preferences, player.id), player.pin);
        if (!missing.isEmpty() && selectionShown(screen)) {
            const std::optional<Player> completed = co_await CompleteProfileDialog::show(screen, player, missing);
            if (completed) {
                player = *completed;
            }
        }
        if (!selectionShown(screen)) {
            co_return;
        }

        if (player.profileVersion < 1) {
            if (!requirePin) {
                const bool verified = co_await checkPlayerPin(screen, player);
                if (!verified || !selectionShown(screen)) {
                    co_return;
                }
            }
            co_await ProfileCompletionIntroDialog::show(screen);
            if (!selectionShown(screen)) {
                co_return;
            }
            const auto& completeProfile = services.flowPages.completeProfile;
            shell::Navigator* nav = shell::Navigator::of(screen);
            if (!completeProfile || nav == nullptr) {
                co_return;
            }
            const std::optional<Player> completed = co_await completeProfile(*nav, player);
            if (!completed || !selectionShown(screen)) {
                co_return;
            }
            player = *completed;
            if (services.players) {
                if (const std::optional<Player> reread = co_await services.players->getPlayerWithEvents(player.id)) {
                    player = *reread;
                }
            }
            if (!selectionShown(screen)) {
                co_return;
            }
        }

        // The list reads players without their events; the choice needs them.
        if (player.events.isEmpty() && services.players) {
            player.events = co_await services.players->getPlayerEvents(player.id);
            if (!selectionShown(screen)) {
                co_return;
            }
        }
        if (player.events.size() == 1) {
            player.selectedEventType = player.events.first().eventType;
        } else if (player.events.size() >= 2) {
            if (services.helper != nullptr) {
                player.events = co_await eventsWithCurrentStats(*services.helper, player.id, player.events);
                if (!selectionShown(screen)) {
                    co_return;
                }
            }
            std::optional<training::EventType> chosen;
            if (const auto& chooseEvent = services.flowPages.chooseEvent) {
                chosen = co_await chooseEvent(screen, player);
            }
            if (!selectionShown(screen)) {
                co_return;
            }
            player.selectedEventType = chosen ? *chosen : player.events.first().eventType;
        }
        if (player.selectedEventType && services.helper != nullptr) {
            co_await touchPlayerEventLastUsed(*services.helper, player.id, *player.selectedEventType);
        }

        if (!selectionShown(screen)) {
            co_return;
        }
        shell::Navigator* nav = shell::Navigator::of(screen);
        if (nav == nullptr) {
            throw std::runtime_error("No navigator");
        }
        players::ui::MatchSelectorScreen::Options options;
        options.tour = services.tour;
        options.actions = services.actions;
        options.pages = services.pages;
        nav->replace(new players::ui::MatchSelectorScreen(player, std::nullopt, std::move(options)));
    } catch (const std::exception& e) {
        debugLog(kSelectionTag, QStringLiteral("\n=== Error in Player Selection ==="));
        debugLog(kSelectionTag, QStringLiteral("Error: ") + errorText(e));
        debugLog(kSelectionTag, QStringLiteral("Stack trace:\n"));
        if (selectionShown(screen)) {
            screen->showErrorBar(QStringLiteral("Error selecting player: ") + errorText(e));
        }
    }
}

} // namespace tarvex::players
