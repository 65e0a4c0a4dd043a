#pragma once

#include "players/player.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::players
{

// What the player list shows: the players, whether a read runs, the last read error and the PIN
// rule as last read. Each transition is one redraw.
struct PlayerListLoadState {
    bool isLoading = true;
    std::optional<QString> errorMessage {};
    QList<Player> players {};
    bool pinRequired = true;

    // The previous list stays visible under the loading indication.
    void readStarted();
    void readSucceeded(QList<Player> read);
    // "Failed to load players: " and the error; the list keeps what it had.
    void readFailed(const QString& error);
    void pinRuleRead(bool required);
};

// The players whose name holds the query, in any case; all of them for an empty query.
QList<Player> visiblePlayers(const QList<Player>& players, const std::optional<QString>& query);

} // namespace tarvex::players
