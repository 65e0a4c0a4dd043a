#pragma once

#include "players/player.h"
#include "training/session.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class QHBoxLayout;
class QWidget;

namespace tarvex::shell
{
class ServiceLocator;
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::training
{
class SessionRepository;
}

namespace tarvex::players::ui
{
struct MatchReportPages;
} // namespace tarvex::players::ui

namespace tarvex::players
{

class PlayerClubSource;
struct PlayerPages;
class PlayerRepository;
class PlayerTransferService;

// What the club and range player views read and write through; empty members are left out.
struct PlayerViewServices {
    std::shared_ptr<storage::DatabaseHelper> helper {};
    std::shared_ptr<PlayerRepository> players {};
    std::shared_ptr<training::SessionRepository> sessions {};
    std::shared_ptr<PlayerTransferService> transfer {};
    std::shared_ptr<shell::SystemActions> actions {};
    std::shared_ptr<PlayerClubSource> clubs {};
    // What the profile builds of the modules above (its club card, the player's analysis); null: no
    // club card and the not-available analysis. Outlives the views.
    const PlayerPages* pages = nullptr;
    // Where a session's report comes from; none opens the "not available" page.
    std::shared_ptr<const ui::MatchReportPages> reports {};
    // The registry's services; the desktop's system actions without registered ones.
    static PlayerViewServices registered(shell::ServiceLocator& locator);
};

// Yes at once for a player without a PIN. Otherwise the PIN prompt over the window of context: a
// dismissed prompt is no; a PIN that does not open the stored one is no with "Incorrect PIN" while
// the context lives. Never raises.
QCoro::Task<bool> confirmPlayerPin(QPointer<QWidget> context, PlayerViewServices services, Player player);

// The short code of the player's primary event, or its category label without one.
QString playerEventOrCategory(const Player& player);
// The title of the range's player sheets: the avatar, the name large and under it the event code or
// category, " • ", the stored session count and " sessions". Labels named prefix + "Name" and "Line".
QHBoxLayout* playerSessionsHeader(
    const Player& player, double avatarSize, const QString& prefix, QWidget* parent);

// The player's stored sessions, newest first; empty without a repository or on a failed read.
QCoro::Task<QList<training::Session>> sessionsNewestFirst(
    std::shared_ptr<training::SessionRepository> repository, QString playerId);

} // namespace tarvex::players
