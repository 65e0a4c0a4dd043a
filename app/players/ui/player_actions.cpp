/*
 * Runs the add, edit and delete actions of the player list as coroutines on a screen that can be
 * hidden or destroyed while they wait. The screen is held through a QPointer, and screenShown is
 * asked again after a wait before the screen is touched. What a flow needs beyond its next wait is
 * copied out of the screen first, so it doesn't depend on the screen's lifetime. Deleting goes
 * through PIN, confirmation and the process hook before the repository is asked to delete the row.
 */
#include "players/ui/player_actions.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/new_player_draft.h"
#include "players/player_essentials.h"
#include "players/player_repository.h"
#include "players/player_saves.h"
#include "players/ui/add_new_player_dialog.h"
#include "players/ui/player_management_dialogs.h"
#include "players/ui/player_management_screen.h"
#include "players/ui/player_pin_check.h"
#include "players/ui/player_stats_screen.h"
#include "shell/process_hooks.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"

#include <QCoroTimer>

#include <stdexcept>

namespace tarvex::players
{

namespace
{

constexpr char kPlayerActionsTag[] = "PlayerManagement";

// The pointer is tested first because QPointer turns null when the widget is destroyed, and
// isShown may only be called on a living screen.
bool screenShown(const QPointer<PlayerManagementScreen>& screen)
{
    return screen && screen->isShown();
}

} // namespace

QCoro::Task<> saveNewPlayer(QPointer<PlayerManagementScreen> screen)
{
    if (!screenShown(screen)) {
        co_return;
    }
    // A copy, so typing in the dialog during the waits can't change what is being stored. A
    // refused draft leaves the dialog open with its values.
    const NewPlayerDraft draft = screen->draft();
    if (const std::optional<QString> refused = newPlayerCheck(draft)) {
        screen->showErrorBar(*refused);
        co_return;
    }
    // Held by value because the steps after the insert still use the helper and the preferences,
    // even if the screen has gone by then.
    const PlayerScreenServices services = screen->services();
    try {
        const Player player = newPlayerFromDraft(draft);
        for (const QString& line : newPlayerLogLines(player, player.additionalEventTypes.size())) {
            debugLog(kPlayerActionsTag, line);
        }
        // The throw lands in the catch below, so a missing repository is logged and shown like a
        // failed insert.
        if (!services.players) {
            throw std::runtime_error("No player repository");
        }
        co_await services.players->insertPlayerRow(player);
        // The insert leaves the profile version at the column's default.
        if (services.helper != nullptr) {
            // Only the version is filled in. The update has to follow the insert, since it
            // addresses the row by the player's id.
            PlayerProfileValues completed;
            completed.profileVersion = player.profileVersion;
            co_await updatePlayerProfile(*services.helper, player.id, completed);
        }
        // Done before the screen is checked again, so the mark is stored even when the user left
        // during the insert.
        markHandednessAsked(*services.preferences, player.id);
        if (!screenShown(screen)) {
            co_return;
        }
        // The overlay can be null, in which case the success message and the list reload still
        // follow.
        if (shell::ModalOverlay* dialog = screen->addPlayerOverlay()) {
            dialog->close(true);
        }
        screen->showInfoBar(QStringLiteral("Player added successfully"));
        // The draft is reset on this path alone. After a failed save the screen keeps it, so the
        // user can correct it and try again.
        screen->draft().resetAfterSave();
        co_await screen->reloadPlayerList();
    } catch (const std::exception& e) {
        debugLog(kPlayerActionsTag, QStringLiteral("Error adding player: ") + errorText(e));
        if (!screenShown(screen)) {
            co_return;
        }
        screen->showErrorBar(addPlayerErrorText(e));
    }
}

QCoro::Task<> editPlayerProfile(QPointer<PlayerManagementScreen> screen, Player player)
{
    if (!screenShown(screen)) {
        co_return;
    }
    // Copied before the first wait, as the pause after the PIN check is read from it later.
    const PlayerFlowTimings timings = screen->services().timings;
    try {
        // The result has three states: empty ends the flow with nothing further logged here, false
        // is logged as a failed PIN, and true goes on. The two texts are handed to the check for
        // its timeout and error cases.
        const std::optional<bool> verified = co_await checkPlayerPinWithin(screen, player, timings.flowPinLimit,
            { QStringLiteral("PIN verification timed out for profile edit"),
                QStringLiteral("PIN verification error for profile edit: ") });
        if (!verified) {
            co_return;
        }
        if (!*verified) {
            debugLog(kPlayerActionsTag, QStringLiteral("PIN verification failed for profile edit"));
            co_return;
        }
        if (!screenShown(screen)) {
            co_return;
        }
        // The pause is a wait like any other, so the screen is checked once more before its
        // navigator is looked up.
        co_await QCoro::sleepFor(timings.settlePause);
        if (!screenShown(screen)) {
            co_return;
        }
        shell::Navigator* nav = shell::Navigator::of(screen);
        if (nav == nullptr) {
            throw std::runtime_error("No navigator");
        }
        // Not awaited: nothing runs when the user comes back.
        nav->push(new PlayerStatsScreen(player, screen->services().profile, screen->services().pages));
    } catch (const std::exception& e) {
        debugLog(kPlayerActionsTag, QStringLiteral("Error in _editPlayerProfile: ") + errorText(e));
        debugLog(kPlayerActionsTag, QStringLiteral("Stack trace: "));
        if (screenShown(screen)) {
            screen->showErrorBar(QStringLiteral("Error opening player profile: ") + errorText(e));
        }
    }
}

QCoro::Task<> deletePlayerFlow(QPointer<PlayerManagementScreen> screen, Player player)
{
    if (!screenShown(screen)) {
        co_return;
    }
    const bool verified = co_await checkPlayerPin(screen, player);
    if (!verified || !screenShown(screen)) {
        co_return;
    }
    // The shared pointer keeps the hooks alive across the waits below. Without hooks, or without
    // an isTiedPlayer callback, synced stays false and the question warns of permanent loss.
    const std::shared_ptr<const shell::ProcessHooks> hooks = screen->services().processHooks;
    // The account's tied shooter keeps its cloud copy: the question says so instead of a loss.
    const bool synced = hooks && hooks->isTiedPlayer && co_await hooks->isTiedPlayer(player.id);
    if (!screenShown(screen)) {
        co_return;
    }
    const QString message = synced
        ? QStringLiteral("This shooter is synced to your account. Deleting removes it from THIS device only — your "
                         "cloud copy is kept, and you can restore it anytime from the shooter picker.")
        : QStringLiteral("Are you sure you want to delete ") + player.name
            + QStringLiteral("?\nThis will delete all their match history and cannot be undone.");
    const bool confirmed = co_await showDeletePlayerDialog(screen, message);
    if (!confirmed || !screenShown(screen)) {
        co_return;
    }
    // Without hooks this yields an empty function, which tests false and skips straight to the
    // repository's deletion.
    if (const shell::TiedPlayerRemoval removal = hooks ? hooks->tiedPlayerRemoval : shell::TiedPlayerRemoval()) {
        // The account's tied shooter leaves only after its last push reached the cloud.
        const std::optional<bool> removed = co_await removal(player.id);
        if (!screenShown(screen)) {
            co_return;
        }
        // False means the removal was refused: the player stays and the list is reloaded. True
        // means the hook has done the removal, so the repository must not be asked again. An empty
        // result falls through to the ordinary deletion below.
        if (removed && !*removed) {
            screen->showErrorBar(QStringLiteral("Couldn't remove — sync failed, try again when online."));
            co_await screen->reloadPlayerList();
            co_return;
        }
        if (removed) {
            screen->showInfoBar(QStringLiteral("Player deleted successfully"));
            co_await screen->reloadPlayerList();
            co_return;
        }
    }
    try {
        const std::shared_ptr<PlayerRepository> players = screen->services().players;
        // A missing repository and a false result are both turned into an exception, so they share
        // the one error path.
        if (!players || !co_await players->deletePlayer(player.id)) {
            throw std::runtime_error("Failed to delete player");
        }
        if (!screenShown(screen)) {
            co_return;
        }
        screen->showInfoBar(QStringLiteral("Player deleted successfully"));
        co_await screen->reloadPlayerList();
    } catch (const std::exception& e) {
        debugLog(kPlayerActionsTag, QStringLiteral("Error deleting player: ") + errorText(e));
        if (screenShown(screen)) {
            screen->showErrorBar(QStringLiteral("Failed to delete player"));
        }
    }
}

} // namespace tarvex::players
