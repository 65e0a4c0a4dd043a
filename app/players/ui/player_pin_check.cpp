/*
 * Asks for a player's PIN in two steps, first the prompt and then the comparison with the
 * database, each under its own time limit. The screen is held through a QPointer and tested again
 * after the waits, because it can close meanwhile. An exception in either step is logged, shown as
 * an error bar if the screen is still there, and turned into false. The second entry point puts
 * one more limit around the whole check.
 */
#include "players/ui/player_pin_check.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/player_pin.h"
#include "players/ui/pin_prompt_dialog.h"
#include "players/ui/player_management_screen.h"
#include "shell/ui/modal_overlay.h"

#include <stdexcept>

namespace tarvex::players
{

namespace
{

constexpr char kPinCheckTag[] = "PlayerManagement";

// The null test must come first: a destroyed screen reads as null here, and isShown() is then not
// called.
bool stillShown(const QPointer<PlayerManagementScreen>& screen)
{
    return screen && screen->isShown();
}

// An overlay that is already gone gives nullopt, so the caller handles it like a prompt without an
// answer.
QCoro::Task<std::optional<QVariant>> promptAnswer(QPointer<shell::ModalOverlay> overlay)
{
    if (!overlay) {
        co_return std::nullopt;
    }
    co_return co_await overlay->result();
}

} // namespace

QCoro::Task<bool> checkPlayerPin(QPointer<PlayerManagementScreen> screen, Player player)
{
    if (!stillShown(screen)) {
        co_return false;
    }
    // Both are taken before the first wait, so later steps need not go through a screen that may
    // be gone.
    const PlayerFlowTimings timings = screen->services().timings;
    storage::DatabaseHelper* helper = screen->services().helper;

    std::optional<QString> answer;
    try {
        QPointer<shell::ModalOverlay> prompt = PinPromptDialog::open(screen, player.name);
        if (!prompt) {
            throw std::runtime_error("The PIN prompt could not be shown");
        }
        // Only the time limit is caught here. It leaves answer unset and ends in the quiet
        // cancelled branch below, while other exceptions reach the outer handler and its error
        // bar.
        try {
            const std::optional<QVariant> result = co_await withinLimit(
                promptAnswer(prompt), timings.promptLimit, QStringLiteral("PIN dialog timed out"));
            if (result) {
                answer = result->toString();
            }
        } catch (const TimeLimitExceeded&) {
            // The prompt stays open; a later answer only closes it.
            debugLog(kPinCheckTag, QStringLiteral("PIN dialog timed out"));
        }
    } catch (const std::exception& e) {
        debugLog(kPinCheckTag, QStringLiteral("PIN verification dialog error: ") + errorText(e));
        debugLog(kPinCheckTag, QStringLiteral("Stack trace: "));
        if (stillShown(screen)) {
            screen->showErrorBar(QStringLiteral("PIN verification failed: ") + errorText(e));
        }
        co_return false;
    }
    if (!stillShown(screen)) {
        co_return false;
    }
    if (!answer || answer->isEmpty()) {
        debugLog(kPinCheckTag, QStringLiteral("PIN verification cancelled or empty"));
        co_return false;
    }

    try {
        if (helper == nullptr) {
            throw std::runtime_error("No database");
        }
        bool matched = false;
        // Unlike a prompt timeout, a database timeout is thrown on as a runtime_error, so it
        // reaches the handler below and shows a bar.
        try {
            matched = co_await withinLimit(verifyPlayerPin(*helper, player.id, *answer), timings.databaseLimit,
                QStringLiteral("PIN verification timeout"));
        } catch (const TimeLimitExceeded&) {
            debugLog(kPinCheckTag, QStringLiteral("PIN database verification timed out"));
            throw std::runtime_error("PIN verification timeout");
        }
        // The bar depends on the screen but the result does not: a correct PIN gives true even if
        // the screen has closed, so callers test their own screen.
        if (!matched && stillShown(screen)) {
            screen->showErrorBar(QStringLiteral("Incorrect PIN. Please try again."));
        }
        co_return matched;
    } catch (const std::exception& e) {
        debugLog(kPinCheckTag, QStringLiteral("PIN database verification error: ") + errorText(e));
        if (stillShown(screen)) {
            screen->showErrorBar(QStringLiteral("PIN verification error: ") + errorText(e));
        }
        co_return false;
    }
}

QCoro::Task<std::optional<bool>> checkPlayerPinWithin(QPointer<PlayerManagementScreen> screen, Player player,
    std::chrono::milliseconds limit, FlowPinLimitLines lines)
{
    try {
        co_return co_await withinLimit(checkPlayerPin(screen, std::move(player)), limit, lines.timedOut);
    } catch (const TimeLimitExceeded&) {
        debugLog(kPinCheckTag, lines.timedOut);
        co_return false;
    } catch (const std::exception& e) {
        debugLog(kPinCheckTag, lines.errorPrefix + errorText(e));
        if (stillShown(screen)) {
            screen->showErrorBar(QStringLiteral("PIN verification failed: ") + errorText(e));
        }
        co_return std::nullopt;
    }
}

} // namespace tarvex::players
