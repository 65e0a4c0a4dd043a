/*
 * Collects the services that player views work with and offers the steps those views share: the
 * PIN check before a player is opened up, the sheet header and the sorted session list. The two
 * coroutines take their arguments by value, so the services they use stay alive across a wait even
 * if the calling view is closed.
 */
#include "players/ui/player_view_services.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/add_player_save.h"
#include "players/player_labels.h"
#include "players/player_pin.h"
#include "players/player_repository.h"
#include "players/player_transfer_service.h"
#include "players/ui/match_report_slot.h"
#include "players/ui/pin_prompt_dialog.h"
#include "players/ui/player_avatar.h"
#include "players/ui/player_dialog_frame.h"
#include "players/ui/profile_services.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/system_actions.h"
#include "shell/ui/modal_overlay.h"
#include "storage/database_helper.h"
#include "training/session_repository.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::players
{

PlayerViewServices PlayerViewServices::registered(shell::ServiceLocator& locator)
{
    // Services that are not registered stay null, so users have to test a member before using it.
    // The pages member is not filled here and keeps its null default; a caller that wants those
    // pages sets it afterwards.
    PlayerViewServices services;
    services.helper = shell::registeredOrNull<storage::DatabaseHelper>(locator);
    services.players = shell::registeredOrNull<PlayerRepository>(locator);
    services.sessions = shell::registeredOrNull<training::SessionRepository>(locator);
    services.transfer = shell::registeredOrNull<PlayerTransferService>(locator);
    services.actions = shell::registeredSystemActions(locator);
    services.clubs = registeredPlayerClubSource(locator);
    services.reports = ui::registeredMatchReportPages(locator);
    return services;
}

QCoro::Task<bool> confirmPlayerPin(QPointer<QWidget> context, PlayerViewServices services, Player player)
{
    // Tested first so that a player without a PIN passes even when there is no context or database
    // helper.
    if (!playerHasPin(player.pin)) {
        co_return true;
    }
    // With a PIN set but no way to ask for it or compare it, the answer is no rather than yes.
    if (!context || !services.helper) {
        co_return false;
    }
    QPointer<shell::ModalOverlay> prompt = PinPromptDialog::open(context, player.name);
    if (!prompt) {
        co_return false;
    }
    const std::optional<QVariant> answer = co_await prompt->result();
    // An empty entry counts like a dismissed prompt: it is refused without a check and without the
    // "Incorrect PIN" notice.
    if (!context || !answer || answer->toString().isEmpty()) {
        co_return false;
    }
    const bool matched = co_await verifyPlayerPin(*services.helper, player.id, answer->toString());
    if (!matched && context) {
        showProfileNotice(context, QStringLiteral("Incorrect PIN"));
    }
    // The context may have been destroyed during the check, and then even a correct PIN yields
    // false, so a caller does not go on to open something over a widget that is gone.
    co_return matched&& context;
}

QString playerEventOrCategory(const Player& player)
{
    return player.eventType ? eventShortCode(*player.eventType) : playerCategoryLabel(player);
}

// The returned layout has no parent yet and the caller has to place it, while the avatar and
// labels already belong to parent. With 12 stored sessions the second line ends in "12 sessions";
// the number comes from the player's stored total, not from a session list.
QHBoxLayout* playerSessionsHeader(
    const Player& player, double avatarSize, const QString& prefix, QWidget* parent)
{
    auto* header = new QHBoxLayout;
    header->addWidget(players::ui::playerAvatar(player, avatarSize, parent));
    auto* names = new QVBoxLayout;
    names->addWidget(playerLabel(player.name, prefix + QStringLiteral("Name"),
        QStringLiteral("font-size: 20px; font-weight: 700;"), parent));
    names->addWidget(playerLabel(playerEventOrCategory(player) + QStringLiteral(" \u2022 ")
            + QString::number(player.totalSessions) + QStringLiteral(" sessions"),
        prefix + QStringLiteral("Line"), QStringLiteral("color: #8B949E;"), parent));
    header->addLayout(names, 1);
    return header;
}

QCoro::Task<QList<training::Session>> sessionsNewestFirst(
    std::shared_ptr<training::SessionRepository> repository, QString playerId)
{
    QList<training::Session> read;
    if (repository) {
        read = co_await repository->getSessionsForPlayer(playerId);
    }
    // The order is established here, whatever order the repository returns: starts at 09:00, 11:00
    // and 10:00 become 11:00, 10:00, 09:00. The stable sort leaves sessions with the same start
    // time in the order they were read, so the list does not shuffle between openings.
    std::stable_sort(read.begin(), read.end(),
        [](const training::Session& a, const training::Session& b) { return a.startTime > b.startTime; });
    co_return read;
}

} // namespace tarvex::players
