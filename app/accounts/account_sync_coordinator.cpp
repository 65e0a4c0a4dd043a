/*
 * Moves the tied player's sessions between the local database and the signed-in account's cloud
 * store. A whole pass builds the player's bundle, pushes what was made here, imports what is
 * missing and then records the sync; a finished session takes a shorter path that pushes it alone.
 * Failed single uploads wait in a map served by one timer, and a push that lands, a whole pass, or
 * a session that no longer qualifies empties it again. The passes are coroutines, so the owner or
 * the database may vanish at a wait.
 */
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

#include <algorithm>

namespace tarvex::accounts
{

namespace
{

// The bundle's sessions without those pulled from the account.
QList<Json> ownSessions(const QList<Json>& sessions, const QSet<QString>& imported)
{
    // Sessions imported from the account are already there, so pushing them back would be wasted
    // work. With sessions a, b, c and b imported, the result is a, c in the same order.
    QList<Json> own;
    for (const Json& session : sessions) {
        if (!imported.contains(jsonString(session, "localId"))) {
            own.append(session);
        }
    }
    return own;
}

// An anonymous user counts as signed out here, and so does a user with an empty uid. The uid is
// returned as a copy, so a pass keeps working for the account it began with even if the sign-in
// changes during a wait.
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

// Only references are stored, so all six collaborators must outlive the coordinator.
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
    // Single shot, because each wait has its own length: the next failed push arms the timer again
    // with a longer one.
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &AccountSyncCoordinator::retryUnsynced);
}

void AccountSyncCoordinator::startSyncAll(std::shared_ptr<AccountSyncCoordinator> coordinator)
{
    if (!coordinator) {
        return;
    }
    // Remembered weakly so that a later timer retry can take its own share. A shared pointer here
    // would make the coordinator keep itself alive forever.
    coordinator->m_holder = coordinator;
    // The pointer is a parameter and not a capture: parameters are copied into the coroutine frame
    // and live until the pass ends, while captures would die with the temporary lambda at its
    // first wait.
    [](std::shared_ptr<AccountSyncCoordinator> held) -> QCoro::Task<> { co_await held->syncAll(); }(
                                                         std::move(coordinator));
}

void AccountSyncCoordinator::startPushCompletedSession(
    std::shared_ptr<AccountSyncCoordinator> coordinator, QString sessionId, QString playerId)
{
    if (!coordinator) {
        return;
    }
    coordinator->m_holder = coordinator;
    [](std::shared_ptr<AccountSyncCoordinator> held, QString session, QString player) -> QCoro::Task<> {
        co_await held->pushCompletedSession(session, player);
    }(std::move(coordinator), std::move(sessionId), std::move(playerId));
}

QCoro::Task<int> AccountSyncCoordinator::syncAll()
{
    // Becomes null when the coordinator is destroyed. The check below tests it first, so no member
    // is touched through a dead object.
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
        // Ids of sessions that earlier passes imported; they are filtered out of the push.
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
        // Recorded before the tie is marked synced, so that the next pass does not take these
        // sessions for local ones and upload them.
        co_await m_links.rememberImportedSessions(*uid, importedIds);
        if (gone()) {
            // The import has already happened, so its count is reported even though the pass stops
            // early.
            co_return imported;
        }
        co_await m_links.markAccountLinkSynced(*uid);
        if (gone()) {
            co_return imported;
        }
        // The whole pass carried every session of the tied player, those left over included.
        for (const QString& sessionId : m_unsynced.keys()) {
            // The loop runs over a separate list of keys, so removing entries here is harmless.
            // Removing the last one also stops the retry timer.
            forgetUnsynced(sessionId);
        }
        Q_EMIT synced();
        co_await deviceHeartbeat(*uid);
        co_return imported;
    } catch (const std::exception& e) {
        syncLine(QStringLiteral("syncAll failed: ") + errorText(e));
    }
    co_return 0;
}

// Pushes one session if it still belongs to the signed-in account. Each outcome settles its place
// in the retry map: a landed push or a session that no longer qualifies is forgotten, an exception
// keeps it for the timer.
QCoro::Task<> AccountSyncCoordinator::pushCompletedSession(QString sessionId, QString playerId)
{
    QPointer<AccountSyncCoordinator> self(this);
    const auto gone = [&self, this] { return !self || !m_links.hasDatabase(); };
    const std::optional<QString> uid = signedInUid(m_auth);
    if (!uid) {
        forgetUnsynced(sessionId);
        co_return;
    }
    try {
        const std::optional<QString> tied = co_await m_links.getLinkedPlayerId(*uid);
        if (gone()) {
            co_return;
        }
        // The tie may have moved to another player since the session was finished or queued, and
        // that player's account must not receive it.
        if (!tied || *tied != playerId) {
            forgetUnsynced(sessionId);
            co_return;
        }
        const bool pulled = (co_await m_links.importedSessionIds(*uid)).contains(sessionId);
        if (gone()) {
            co_return;
        }
        if (pulled) {
            forgetUnsynced(sessionId);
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
                forgetUnsynced(sessionId);
                co_await m_links.markAccountLinkSynced(*uid);
                if (!gone()) {
                    Q_EMIT synced();
                }
                co_return;
            }
        }
        // The bundle holds no session with this id, so there is nothing left to retry.
        forgetUnsynced(sessionId);
    } catch (const std::exception& e) {
        syncLine(QStringLiteral("pushCompletedSession failed: ") + errorText(e));
        if (!gone()) {
            keepUnsynced(sessionId, playerId);
        }
    }
}

void AccountSyncCoordinator::setRetryTiming(int firstMs, int longestMs)
{
    // A timer already running keeps its old interval; the new values count from the next time it
    // is armed.
    m_firstRetryMs = firstMs;
    m_longestRetryMs = longestMs;
    m_retryMs = firstMs;
}

void AccountSyncCoordinator::keepUnsynced(const QString& sessionId, const QString& playerId)
{
    // Read before the insert, which overwrites an existing entry, so that a repeated failure of
    // the same session raises no signal.
    const bool added = !m_unsynced.contains(sessionId);
    m_unsynced.insert(sessionId, playerId);
    // When several retries fail in one round, only the first arms the timer, so the wait doubles
    // once per round: 5, 10, 20, 40, 80, 160, then 300 s. The log rounds up, so 1500 ms reads as 2
    // s.
    if (!m_retry.isActive()) {
        syncLine(QStringLiteral("session upload retried in %1 s").arg((m_retryMs + 999) / 1000));
        m_retry.start(m_retryMs);
        m_retryMs = std::min(m_retryMs * 2, m_longestRetryMs);
    }
    if (added) {
        Q_EMIT unsyncedChanged();
    }
}

void AccountSyncCoordinator::forgetUnsynced(const QString& sessionId)
{
    if (m_unsynced.remove(sessionId) == 0) {
        return;
    }
    if (m_unsynced.isEmpty()) {
        // Nothing waits any more, so the next failure starts again from the shortest wait.
        m_retry.stop();
        m_retryMs = m_firstRetryMs;
    }
    Q_EMIT unsyncedChanged();
}

void AccountSyncCoordinator::retryUnsynced()
{
    // Each retry holds the coordinator as a started push does; without a holder there is none.
    const std::shared_ptr<AccountSyncCoordinator> held = m_holder.lock();
    if (!held) {
        return;
    }
    // Iterates over a copy, since a started push can remove its entry from the map before it first
    // waits.
    const QMap<QString, QString> pending = m_unsynced;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        startPushCompletedSession(held, it.key(), it.value());
    }
}

// A push without the import half. True means that the bundle was sent and the tie marked; a
// missing tie gives false just as a failure does.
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
    // Nothing local is deleted unless the push succeeded.
    if (!co_await pushAll(uid)) {
        co_return false;
    }
    try {
        // The player goes before the tie: if the deletion throws, the unlink is skipped and the
        // account still points at its player.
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
    // Failures end here, so a heartbeat that cannot be written does not cost the finished pass its
    // import count.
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
