#pragma once

#include "accounts/auth_outcome.h"
#include "accounts/ui/account_screen_services.h"

#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace tarvex::shell
{
class ProviderButton;
}

namespace tarvex::accounts
{

class AuthService;

// The full-screen sign-in: Google, a phone code or an e-mailed link. It closes with true after a
// successful sign-in, once the account was offered a shooter and a background sync started.
class SignInScreen : public QWidget
{
    Q_OBJECT

public:
    enum class SubPage { main, phone, email };
    enum class PhoneStep { enterPhone, enterCode };

    // Without a service the registered one; without either every action does nothing.
    explicit SignInScreen(AccountScreenServices services, QWidget* parent = nullptr);
    ~SignInScreen() override;

    SubPage subPage() const { return m_subPage; }
    PhoneStep phoneStep() const { return m_phoneStep; }
    bool linkSent() const { return m_linkSent; }
    bool googleBusy() const { return m_googleBusy; }
    bool phoneBusy() const { return m_phoneBusy; }
    bool emailBusy() const { return m_emailBusy; }

Q_SIGNALS:
    // Once, when the screen closes after a successful sign-in.
    void signedIn();

private:
    QWidget* buildMainPage();
    QWidget* buildPhonePage();
    QWidget* buildEmailPage();
    void showSubPage(SubPage page);
    void goBack();
    void refresh();
    void showError(const QString& text);

    QCoro::Task<> sendLink();
    QCoro::Task<> sendCode();
    QCoro::Task<> checkCode();
    QCoro::Task<> googleSignIn();
    // The Retry of a failed sign-in: keeps a sign-in the store did not keep, else tries it again.
    QCoro::Task<> retry(QString label, bool notKept);
    QCoro::Task<> handleOutcome(AuthOutcome outcome, QString label);

    AccountScreenServices m_services;
    std::shared_ptr<AuthService> m_auth;
    SubPage m_subPage = SubPage::main;
    PhoneStep m_phoneStep = PhoneStep::enterPhone;
    std::optional<PhoneVerification> m_verification;
    bool m_googleBusy = false;
    bool m_phoneBusy = false;
    bool m_emailBusy = false;
    bool m_linkSent = false;

    QPushButton* m_back = nullptr;
    QStackedWidget* m_pages = nullptr;
    QStackedWidget* m_phoneSteps = nullptr;
    QStackedWidget* m_emailSteps = nullptr;
    QLineEdit* m_phoneField = nullptr;
    QLineEdit* m_codeField = nullptr;
    QLineEdit* m_emailField = nullptr;
    shell::ProviderButton* m_google = nullptr;
    shell::ProviderButton* m_sendCode = nullptr;
    shell::ProviderButton* m_verify = nullptr;
    shell::ProviderButton* m_sendLink = nullptr;
};

} // namespace tarvex::accounts
