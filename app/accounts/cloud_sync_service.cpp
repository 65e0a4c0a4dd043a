/*
 * Hands profiles and sessions on to the account cloud store one awaited write at a time, so an
 * exception from a write ends the push with the earlier writes already made.
 */
#include "accounts/cloud_sync_service.h"

#include "accounts/account_cloud_store.h"

namespace tarvex::accounts
{

CloudSyncService::CloudSyncService(AccountCloudStore& store)
    : m_store(store)
{
}

QCoro::Task<> CloudSyncService::pushBundle(QString uid, Json profile, QList<Json> sessions)
{
    co_await m_store.writeUserProfile(uid, std::move(profile));
    for (const Json& session : std::as_const(sessions)) {
        co_await m_store.writeCloudSession(uid, jsonString(session, "localId"), session);
    }
}

QCoro::Task<> CloudSyncService::pushSession(QString uid, Json session)
{
    // Read before the call: moving the session in the same argument list could empty it before the
    // id is taken.
    const QString localId = jsonString(session, "localId");
    co_await m_store.writeCloudSession(uid, localId, std::move(session));
}

QCoro::Task<QList<Json>> CloudSyncService::listRemoteSessions(QString uid)
{
    co_return co_await m_store.listCloudSessions(uid);
}

} // namespace tarvex::accounts
