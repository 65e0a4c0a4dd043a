#pragma once

#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

#include "storage/database_helper.h"

namespace tarvex::accounts
{

// The tie of an account to one local player, in account_player_link. Database errors reach the caller.
class AccountLinkService
{
public:
    explicit AccountLinkService(storage::DatabaseHelper& helper);

    // False once the helper it was handed is gone (the application closing): a pass that waited on
    // the network must stop there instead of touching the released database.
    bool hasDatabase() const { return !m_helper.isNull(); }

    // A replaced tie has never been synced.
    QCoro::Task<> linkAccountPlayer(QString uid, QString playerId);
    QCoro::Task<std::optional<QString>> getLinkedPlayerId(QString uid);
    QCoro::Task<std::optional<qint64>> getLastSyncedAt(QString uid);
    QCoro::Task<> markAccountLinkSynced(QString uid);
    QCoro::Task<> unlinkAccount(QString uid);

    // The sessions this machine pulled from the account: stored in a reduced form, so a push must
    // never write them back over the cloud's full copy.
    QCoro::Task<> rememberImportedSessions(QString uid, QStringList sessionIds);
    QCoro::Task<QSet<QString>> importedSessionIds(QString uid);

private:
    // Throws DatabaseException once the helper is gone.
    storage::DatabaseHelper& helper() const;

    QPointer<storage::DatabaseHelper> m_helper;
};

} // namespace tarvex::accounts
