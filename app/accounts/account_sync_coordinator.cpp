#include "accounts/account_sync_coordinator.h"

#include "accounts/account_cloud_store.h"
#include "accounts/account_link_service.h"
#include "accounts/auth_service.h"
#include "accounts/cloud_sync_service.h"
#include "accounts/device_identity.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/account_sync_mapper.h"

#include <QDateTime>
#include <QPointer>
#include <QSet>

namespace tarvex::accounts
{

namespace
{

// The bundle's sessions without those pulled from the account.
QList<Json> ownSessions(const QList<Json>& sessions, const QSet<QString>& imported)
{
    QList<Json> own;
    for (const Json& session : sessions) {
        if (!imported.contains(jsonString(session, "localId"))) {
            own.append(session);
        }
    }
    return own;
}

std::optional<QString> signedInUid(const AuthService& auth)
{
    const AuthState& state = auth.state();
    if (!state.signedIn() || state.user->uid.isEmpty()) {
        return std::nullopt;
    }
    return state.user->uid;
}

void syncLine(const QString& text)
{
    debugPrint(QStringLiteral("[AccountSync] ") + text);
}

} // namespace

AccountSyncCoordinator::AccountSyncCoordinator(AuthService& auth, AccountLinkService& links,
    players::AccountSyncMapper& mapper, CloudSyncService& sync, AccountCloudStore& store,
    PreferenceStore& preferences, QObject* parent)
    : QObject(parent)
    , m_auth(auth)
    , m_links(links)
    , m_mapper(mapper)
    , m_sync(sync)
    , m_store(store)
    , m_preferences(preferences)
{
}

void AccountSyncCoordinator::startSyncAll(std::shared_ptr<AccountSyncCoordinator> coordinator)
{
    if (!coordinator) {
        return;
    }
    [](std::shared_ptr<AccountSyncCoordinator> held) -> QCoro::Task<> { co_await held->syncAll(); }(
                                                         std::move(coordinator));
}

void AccountSyncCoordinator::startPushCompletedSession(
    std::shared_ptr<AccountSyncCoordinator> coordinator, QString sessionId, QString playerId)
{
    if (!coordinator) {
        return;
    }
    [](std::shared_ptr<AccountSyncCoordinator> held, QString session, QString player) -> QCoro::Task<> {
        co_await held->pushCompletedSession(session, player);
    }(std::move(coordinator), std::move(sessionId), std::move(playerId));
}

QCoro::Task<int> AccountSyncCoordinator::syncAll()
{
    QPointer<AccountSyncCoordinator> self(this);
    // Checked after every wait: the pass may outlive its coordinator or the database.
    const auto gone = [&self, this] { return !self || !m_links.hasDatabase(); };
    const std::optional<QString> uid = signedInUid(m_auth);
    if (!uid) {
        co_return 0;
    }
    try {
        const std::optional<QString> playerId = co_await m_links.getLinkedPlayerId(*uid);
        if (!playerId || gone()) {
            co_return 0;
        }
        const players::AccountBundle bundle = co_await m_mapper.buildAccountBundle(*playerId);
        if (gone()) {
            co_return 0;
        }
        const QSet<QString> pulled = co_await m_links.importedSessionIds(*uid);
        if (gone()) {
            co_return 0;
        }
        co_await m_sync.pushBundle(*uid, bundle.player, ownSessions(bundle.sessions, pulled));
        if (gone()) {
            co_return 0;
        }
        const QList<Json> remote = co_await m_sync.listRemoteSessions(*uid);
        if (gone()) {
            co_return 0;
        }
        QStringList importedIds;
        const int imported = co_await m_mapper.importRemoteSessions(*playerId, remote, &importedIds);
        if (gone()) {
            co_return imported;
        }
        co_await m_links.rememberImportedSessions(*uid, importedIds);
        if (gone()) {
            co_return imported;
        }
        co_await m_links.markAccountLinkSynced(*uid);
        if (gone()) {
            co_return imported;
        }
        Q_EMIT synced();
        co_await deviceHeartbeat(*uid);
        co_return imported;
    } catch (const std::exception& e) {
        syncLine(QStringLiteral("syncAll failed: ") + errorText(e));
    }
    co_return 0;
}

QCoro::Task<> AccountSyncCoordinator::pushCompletedSession(QString sessionId, QString playerId)
{
    QPointer<AccountSyncCoordinator> self(this);
    const auto gone = [&self, this] { return !self || !m_links.hasDatabase(); };
    const std::optional<QString> uid = signedInUid(m_auth);
    if (!uid) {
        co_return;
    }
    try {
        const std::optional<QString> tied = co_await m_links.getLinkedPlayerId(*uid);
        if (!tied || *tied != playerId || gone()) {
            co_return;
        }
        if ((co_await m_links.importedSessionIds(*uid)).contains(sessionId) || gone()) {
            co_return;
        }
        const players::AccountBundle bundle = co_await m_mapper.buildAccountBundle(playerId);
        if (gone()) {
            co_return;
        }
        for (const Json& session : bundle.sessions) {
            if (jsonString(session, "localId") == sessionId) {
                co_await m_sync.pushSession(*uid, session);
                if (gone()) {
                    co_return;
                }
                co_await m_links.markAccountLinkSynced(*uid);
                if (!gone()) {
                    Q_EMIT synced();
                }
                co_return;
            }
        }
    } catch (const std::exception& e) {
        syncLine(QStringLiteral("pushCompletedSession failed: ") + errorText(e));
    }
}

QCoro::Task<bool> AccountSyncCoordinator::pushAll(QString uid)
{
    if (!m_auth.state().signedIn()) {
        co_return false;
    }
    try {
        const std::optional<QString> playerId = co_await m_links.getLinkedPlayerId(uid);
        if (!playerId) {
            co_return false;
        }
        const players::AccountBundle bundle = co_await m_mapper.buildAccountBundle(*playerId);
        const QSet<QString> pulled = co_await m_links.importedSessionIds(uid);
        co_await m_sync.pushBundle(uid, bundle.player, ownSessions(bundle.sessions, pulled));
        co_await m_links.markAccountLinkSynced(uid);
        co_return true;
    } catch (const std::exception& e) {
        syncLine(QStringLiteral("pushAll failed: ") + errorText(e));
    }
    co_return false;
}

QCoro::Task<bool> AccountSyncCoordinator::pushThenRemoveLocal(QString uid)
{
    const std::optional<QString> playerId = co_await m_links.getLinkedPlayerId(uid);
    if (!playerId) {
        co_return false;
    }
    if (!co_await pushAll(uid)) {
        co_return false;
    }
    try {
        co_await m_mapper.deleteLocalPlayer(*playerId);
        co_await m_links.unlinkAccount(uid);
        co_return true;
    } catch (const std::exception& e) {
        syncLine(QStringLiteral("pushThenRemoveLocal delete failed: ") + errorText(e));
    }
    co_return false;
}

QCoro::Task<> AccountSyncCoordinator::deviceHeartbeat(QString uid)
{
    try {
        const DeviceIdentity identity = DeviceIdentity::local(m_preferences);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        co_await m_store.writeDevice(
            uid, identity.id, deviceRecordMap(identity.id, now, identity.name, identity.platform));
    } catch (const std::exception& e) {
        syncLine(QStringLiteral("device heartbeat failed: ") + errorText(e));
    }
}

} // namespace tarvex::accounts

#include "moc_account_sync_coordinator.cpp"
