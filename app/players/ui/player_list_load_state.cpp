#include "players/ui/player_list_load_state.h"

namespace tarvex::players
{

void PlayerListLoadState::readStarted()
{
    isLoading = true;
    errorMessage.reset();
}

void PlayerListLoadState::readSucceeded(QList<Player> read)
{
    players = std::move(read);
    isLoading = false;
}

void PlayerListLoadState::readFailed(const QString& error)
{
    errorMessage = QStringLiteral("Failed to load players: ") + error;
    isLoading = false;
}

void PlayerListLoadState::pinRuleRead(bool required)
{
    pinRequired = required;
}

QList<Player> visiblePlayers(const QList<Player>& players, const std::optional<QString>& query)
{
    if (!query || query->isEmpty()) {
        return players;
    }
    const QString wanted = query->toLower();
    QList<Player> shown;
    for (const Player& player : players) {
        if (player.name.toLower().contains(wanted)) {
            shown.append(player);
        }
    }
    return shown;
}

} // namespace tarvex::players
