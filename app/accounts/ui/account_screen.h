#pragma once

#include "accounts/ui/account_screen_services.h"
#include "platform/json.h"

#include <QList>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QResizeEvent;
class QVBoxLayout;

namespace tarvex::accounts
{

class AccountSyncCoordinator;
class AuthService;

// The signed-in account: who, the tied shooter and its sync state, the account's devices, and the
// sign-out. It redraws on every change of the signed-in user.
class AccountScreen : public QWidget
{
    Q_OBJECT

public:
    explicit AccountScreen(AccountScreenServices services, QWidget* parent = nullptr);
    ~AccountScreen() override;

    bool linkLoading() const { return m_linkLoading; }
    bool devicesLoading() const { return m_devicesLoading; }
    // One text per device row, in the shown order: title, badge and seen line joined by " | ".
    QStringList deviceRowTexts() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    // The service refused the session while this screen is on view: it says so here.
    void sessionEndedHere(const QString& message);
    QWidget* linkCard();
    QWidget* devicesCard();
    QWidget* deviceRow(const Json& device, QWidget* parent) const;
    QCoro::Task<> loadLink();
    QCoro::Task<> loadDevices();
    QCoro::Task<> linkAction();
    QCoro::Task<> signOut();

    AccountScreenServices m_services;
    std::shared_ptr<AuthService> m_auth;
    std::shared_ptr<AccountSyncCoordinator> m_sync;
    QVBoxLayout* m_content = nullptr;
    QWidget* m_body = nullptr;
    bool m_linkLoading = true;
    std::optional<QString> m_linkedName;
    std::optional<QString> m_linkedPlayerId;
    int m_sessionCount = 0;
    std::optional<qint64> m_lastSynced;
    bool m_devicesLoading = true;
    bool m_devicesFailed = false;
    QList<Json> m_devices;
    std::optional<QString> m_thisDeviceId;
    // Why the account was signed out while this screen was shown; stays until the screen is left.
    std::optional<QString> m_endedMessage;
};

} // namespace tarvex::accounts
