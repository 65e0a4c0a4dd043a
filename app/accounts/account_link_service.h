#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::accounts
{

// The tie of an account to one local player, in account_player_link. Database errors reach the caller.
class AccountLinkService
{
public:
    explicit AccountLinkService(storage::DatabaseHelper& helper);

    // A replaced tie has never been synced.
    QCoro::Task<> linkAccountPlayer(QString uid, QString playerId);
    QCoro::Task<std::optional<QString>> getLinkedPlayerId(QString uid);
    QCoro::Task<std::optional<qint64>> getLastSyncedAt(QString uid);
    QCoro::Task<> markAccountLinkSynced(QString uid);
    QCoro::Task<> unlinkAccount(QString uid);

private:
    storage::DatabaseHelper& m_helper;
};

} // namespace tarvex::accounts
