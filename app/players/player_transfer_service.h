#pragma once

#include "platform/json.h"
#include "players/account_sync_mapper.h"
#include "players/player.h"
#include "players/player_file_biometrics.h"
#include "players/player_repository.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tarvex::players
{

// The transfer layout (two-space indent, UTC times, the short player form) from a player and its
// session maps. Best is the highest positive decimal total of the complete sessions; average the
// mean of the positive decimal totals of the complete non-practice sessions, to one decimal.
Json buildPlayerTransferMap(const Player& player, const QList<Json>& sessionMaps,
    const std::optional<QString>& photo, const QHash<QString, Json>& biometrics,
    const QDateTime& exportTimeUtc);

// Writes transfer-layout files into the temporary folder: the profile screen's export and the
// backups taken before a database migration.
class PlayerTransferService
{
public:
    PlayerTransferService(AccountSyncMapper& mapper, PlayerRepository& players,
        std::shared_ptr<PlayerFileBiometrics> biometrics = {});

    // The file written; raises when it cannot be written.
    QCoro::Task<QString> exportPlayerToFile(Player player);
    // Most recently active first; the first failure ends the call.
    QCoro::Task<QStringList> exportAllPlayersToFiles();

private:
    AccountSyncMapper& m_mapper;
    PlayerRepository& m_players;
    std::shared_ptr<PlayerFileBiometrics> m_biometrics;
};

} // namespace tarvex::players
