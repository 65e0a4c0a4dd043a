#pragma once

#include <QObject>
#include <QString>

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

Q_SIGNALS:
    // After every pass that moved the tie's sync time.
    void synced();

private:
    AuthService& m_auth;
    AccountLinkService& m_links;
    players::AccountSyncMapper& m_mapper;
    CloudSyncService& m_sync;
    AccountCloudStore& m_store;
    PreferenceStore& m_preferences;
};

} // namespace tarvex::accounts
