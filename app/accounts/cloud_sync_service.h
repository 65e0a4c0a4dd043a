#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>

#include <QCoroTask>

namespace tarvex::accounts
{

class AccountCloudStore;

// Pushes a bundle (profile, then each session one after the other) and lists the remote sessions.
class CloudSyncService
{
public:
    explicit CloudSyncService(AccountCloudStore& store);

    QCoro::Task<> pushBundle(QString uid, Json profile, QList<Json> sessions);
    QCoro::Task<> pushSession(QString uid, Json session);
    QCoro::Task<QList<Json>> listRemoteSessions(QString uid);

private:
    AccountCloudStore& m_store;
};

} // namespace tarvex::accounts
