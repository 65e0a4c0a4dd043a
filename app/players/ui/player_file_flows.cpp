/*
 * Exports one or several players to files, imports players from a file and shares an exported
 * file. The export and import flows are coroutines that check after their waits that the screen is
 * still shown, and they work on a copy of its services. Where the screen is still there, its
 * exporting state is cleared both after a result and after an exception. The file service reports
 * some failures inside its results, so these are examined before they are used as paths or player
 * entries.
 */
#include "players/ui/player_file_flows.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/player_file_service.h"
#include "players/player_pin.h"
#include "players/ui/player_management_dialogs.h"
#include "players/ui/player_management_screen.h"
#include "players/ui/player_pin_check.h"
#include "shell/system_actions.h"
#include "shell/ui/modal_overlay.h"

#include <QFileInfo>

#include <stdexcept>

namespace tarvex::players
{

namespace
{

constexpr char kFileFlowsTag[] = "PlayerManagement";

bool flowShown(const QPointer<PlayerManagementScreen>& screen)
{
    return screen && screen->isShown();
}

} // namespace

QCoro::Task<> exportOnePlayer(QPointer<PlayerManagementScreen> screen, Player player)
{
    if (!flowShown(screen)) {
        co_return;
    }
    // The PIN comes before the exporting state is set, so a refused PIN can return without having
    // anything to clear.
    if (screen->requirePin()) {
        const bool verified = co_await checkPlayerPin(screen, player);
        if (!verified || !flowShown(screen)) {
            co_return;
        }
    }
    const PlayerScreenServices services = screen->services();
    screen->setExporting(true);
    try {
        // Thrown inside the try, so the catch below clears the exporting state again.
        if (!services.files || !services.actions) {
            throw std::runtime_error("No player file service");
        }
        const QString result = co_await services.files->exportPlayerWithDialog(player, *services.actions);
        if (!flowShown(screen)) {
            co_return;
        }
        // Cleared before the dialog is awaited, otherwise the screen would count as exporting
        // until the user answers.
        screen->setExporting(false);
        // The string is either a message or a path, told apart in this order: empty is a failure,
        // a text starting with "Error:" is shown as it stands, and the exact words "Export
        // cancelled" mean the user stopped. Whatever remains is taken as the path of the written
        // file.
        if (result.isEmpty()) {
            screen->showErrorBar(QStringLiteral("Failed to export player data"));
        } else if (result.startsWith(QLatin1String("Error:"))) {
            screen->showErrorBar(result);
        } else if (result == QLatin1String("Export cancelled")) {
            screen->showErrorBar(QStringLiteral("Export cancelled"));
        } else {
            const bool share = co_await showExportSuccessDialog(screen, result);
            // Sharing uses the copied services and not the screen, so the screen needs no further
            // check after the dialog.
            if (share) {
                sharePlayerFile(*services.actions, result);
            }
        }
    } catch (const std::exception& e) {
        if (!flowShown(screen)) {
            co_return;
        }
        screen->setExporting(false);
        screen->showErrorBar(QStringLiteral("Error exporting player: ") + errorText(e));
    }
}

QCoro::Task<> exportSelectedPlayers(QPointer<PlayerManagementScreen> screen)
{
    if (!flowShown(screen)) {
        co_return;
    }
    if (screen->selectedIds().isEmpty()) {
        screen->showErrorBar(QStringLiteral("No players selected"));
        co_return;
    }
    const PlayerScreenServices services = screen->services();
    // Copies the players in the order of the list, not of the selection, and skips selected ids
    // that the list doesn't hold. The copies stay valid if the list is reloaded while the PINs are
    // asked.
    QList<Player> chosen;
    for (const Player& player : screen->loadState().players) {
        if (screen->selectedIds().contains(player.id)) {
            chosen.append(player);
        }
    }
    const bool askPins = screen->requirePin();
    // Unlike in the single export, the exporting state also covers the PIN questions.
    screen->setExporting(true);
    try {
        // The single export's PIN rule holds for each selected player as well.
        QSet<QString> refused;
        if (askPins) {
            for (const Player& player : std::as_const(chosen)) {
                // A player without a PIN has nothing to ask for and is never added to the refused
                // ones.
                if (!playerHasPin(player.pin)) {
                    continue;
                }
                const bool verified = co_await checkPlayerPin(screen, player);
                // Tested before the answer, because a screen that has gone ends the whole export,
                // while a wrong PIN concerns just this player.
                if (!flowShown(screen)) {
                    co_return;
                }
                if (!verified) {
                    // The loop goes on with the next player. The refused id is passed on beside
                    // the full list, so the service receives both.
                    refused.insert(player.id);
                }
            }
        }
        if (!services.files || !services.actions) {
            throw std::runtime_error("No player file service");
        }
        const PlayerFileService::SelectedExportResult results
            = co_await services.files->writeSelectedPlayerFiles(chosen, *services.actions, refused);
        if (!flowShown(screen)) {
            co_return;
        }
        screen->setExporting(false);
        // A first entry keyed "error" stands for the failure of the whole export, with the message
        // as its second part. Other results go to the dialog, which returns the path to share, or
        // nothing.
        if (!results.isEmpty() && results.first().first == QLatin1String("error")) {
            screen->showErrorBar(results.first().second);
            co_return;
        }
        const std::optional<QString> share = co_await showExportResultsDialog(screen, results, chosen);
        if (share) {
            sharePlayerFile(*services.actions, *share);
        }
    } catch (const std::exception& e) {
        if (!flowShown(screen)) {
            co_return;
        }
        screen->setExporting(false);
        screen->showErrorBar(QStringLiteral("Error exporting players: ") + errorText(e));
    }
}

QCoro::Task<> runPlayerImport(QPointer<PlayerManagementScreen> screen)
{
    if (!flowShown(screen)) {
        co_return;
    }
    const PlayerScreenServices services = screen->services();
    // The overlay can be destroyed while the import waits, and the QPointer then makes
    // closeProgress do nothing.
    QPointer<shell::ModalOverlay> progress = openImportProgress(screen);
    const auto closeProgress = [&progress] {
        if (progress) {
            progress->close(true);
        }
    };
    try {
        if (!services.files || !services.actions) {
            throw std::runtime_error("No player file service");
        }
        const PlayerFileService::ImportResult result = co_await services.files->importPlayerFile(*services.actions);
        if (!flowShown(screen)) {
            // The progress overlay is closed even when the screen is no longer shown, so it
            // doesn't stay open after the import has ended.
            closeProgress();
            co_return;
        }
        // Closed before the error bar or the results appear, so the progress doesn't cover them.
        closeProgress();
        if (!result.isEmpty() && result.first().first == QLatin1String("error")) {
            screen->showErrorBar(result.first().second);
            co_return;
        }
        openImportResultsDialog(screen, result);
        // Not awaited: a QCoro task starts running at the call, so the list reloads behind the
        // open results dialog.
        screen->reloadPlayerList();
    } catch (const std::exception& e) {
        closeProgress();
        if (!flowShown(screen)) {
            co_return;
        }
        screen->showErrorBar(QStringLiteral("Error importing players: ") + errorText(e));
    }
}

// Failures derived from std::exception end in the log and don't reach the caller. The inner try
// covers the share call itself, the outer one the steps around it. A path that is missing or names
// a directory is logged and not shared.
void sharePlayerFile(shell::SystemActions& actions, const QString& path)
{
    try {
        if (!QFileInfo(path).isFile()) {
            debugLog(kFileFlowsTag, QStringLiteral("File does not exist: ") + path);
            return;
        }
        // The text takes the part after the last slash, so "/exports/anna.json" is announced as
        // "anna.json".
        try {
            // The share sheet carries a line naming the file beside the file itself.
            const QString status = actions.shareFiles({ path },
                QStringLiteral("Tarvex Player Data: ") + path.section(QLatin1Char('/'), -1),
                QStringLiteral("Tarvex Player Export"), {});
            debugLog(kFileFlowsTag, QStringLiteral("Share result: ") + status);
        } catch (const std::exception& e) {
            debugLog(kFileFlowsTag, QStringLiteral("Error during share operation: ") + errorText(e));
        }
    } catch (const std::exception& e) {
        debugLog(kFileFlowsTag, QStringLiteral("Error sharing file: ") + errorText(e));
    }
}

} // namespace tarvex::players
