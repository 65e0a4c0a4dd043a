#pragma once

#include "accounts/ui/account_screen_services.h"

#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>

class QMenu;
class QPushButton;
class QToolButton;

namespace tarvex::accounts
{

class AuthService;

// "Sign in", or the signed-in account's chip with its menu ("Account", "Sign out"). Nothing at all
// without the sign-in service.
class AccountChip : public QWidget
{
    Q_OBJECT

public:
    explicit AccountChip(
        AccountScreenServices services, std::function<void()> onChange = {}, QWidget* parent = nullptr);

    // The chip's text as shown: "Sign in", the display name or "Account"; empty when absent.
    QString shownText() const;
    QMenu* menu() const { return m_menu; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    // Tells the user what became of the kept session, once a chip is on view to say it.
    void showSessionNotice();
    QCoro::Task<> retrySession();
    void openSignIn();
    void openAccount();
    void signOut();
    void whenClosed(QWidget* screen);

    AccountScreenServices m_services;
    std::shared_ptr<AuthService> m_auth;
    std::function<void()> m_onChange;
    QPushButton* m_signIn = nullptr;
    QToolButton* m_chip = nullptr;
    QMenu* m_menu = nullptr;
};

} // namespace tarvex::accounts
