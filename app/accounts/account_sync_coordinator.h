#pragma once

#include <algorithm>

#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>

#include <QCoroTask>

#include <functional>
#include <memory>

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::players
{
class AccountSyncMapper;
}

namespace tarvex::accounts
{

class AccountCloudStore;
class AccountLinkService;
class AuthService;
class CloudSyncService;

// Whole sync passes of the signed-in account's tied player. Every entry point catches its own
// failure, logs one "[AccountSync]" line and reports 0 or false.
class AccountSyncCoordinator : public QObject
{
    Q_OBJECT

public:
    AccountSyncCoordinator(AuthService& auth, AccountLinkService& links, players::AccountSyncMapper& mapper,
        CloudSyncService& sync, AccountCloudStore& store, PreferenceStore& preferences,
        QObject* parent = nullptr);

    // Push everything, pull the missing sessions, mark the tie synced, then the device heartbeat.
    QCoro::Task<int> syncAll();
    // A push that fails is kept and tried again while the application runs, each wait twice the last
    // (5 s up to 5 min), until it lands, a whole pass carries it or it is no longer the account's.
    QCoro::Task<> pushCompletedSession(QString sessionId, QString playerId);
    QCoro::Task<bool> pushAll(QString uid);
    // A final push, then the player and its tie leave this machine. False keeps both.
    QCoro::Task<bool> pushThenRemoveLocal(QString uid);
    QCoro::Task<> deviceHeartbeat(QString uid);

    // Started and not awaited: the pass keeps the coordinator (and what it stands on) alive until
    // it ends, whatever happens to the registry meanwhile.
    static void startSyncAll(std::shared_ptr<AccountSyncCoordinator> coordinator);
    static void startPushCompletedSession(
        std::shared_ptr<AccountSyncCoordinator> coordinator, QString sessionId, QString playerId);

    // The finished sessions whose upload failed and waits for its next try.
    int unsyncedCount() const { return static_cast<int>(m_unsynced.size()); }
    // The sessions of one shooter that wait for their upload.
    int unsyncedCount(const QString& playerId) const
    {
        return static_cast<int>(std::count(m_unsynced.cbegin(), m_unsynced.cend(), playerId));
    }
    void setRetryTiming(int firstMs, int longestMs);

Q_SIGNALS:
    // After every pass that moved the tie's sync time.
    void synced();
    void unsyncedChanged();

private:
    void keepUnsynced(const QString& sessionId, const QString& playerId);
    void forgetUnsynced(const QString& sessionId);
    void retryUnsynced();

    AuthService& m_auth;
    AccountLinkService& m_links;
    players::AccountSyncMapper& m_mapper;
    CloudSyncService& m_sync;
    AccountCloudStore& m_store;
    PreferenceStore& m_preferences;
    // Session id to player id.
    QMap<QString, QString> m_unsynced;
    QTimer m_retry;
    int m_firstRetryMs = 5'000;
    int m_longestRetryMs = 300'000;
    int m_retryMs = m_firstRetryMs;
    std::weak_ptr<AccountSyncCoordinator> m_holder;
};

} // namespace tarvex::accounts
