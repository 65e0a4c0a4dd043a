#include "accounts/auth_service.h"

#include "accounts/auth_gateway.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"

#include <QPointer>

namespace tarvex::accounts
{

AuthService::AuthService(AuthGateway& gateway, QObject* parent)
    : QObject(parent)
    , m_gateway(gateway)
    , m_state { gateway.currentUser() }
{
    m_subscription
        = connect(&m_gateway, &AuthGateway::appUserChanged, this, [this](const std::optional<AppUser>& user) {
              m_state = AuthState { user };
              Q_EMIT changed();
          });
}

AuthService::~AuthService()
{
    dispose();
}

void AuthService::dispose()
{
    disconnect(m_subscription);
    disconnect(this, &AuthService::changed, nullptr, nullptr);
}

QCoro::Task<bool> AuthService::sendEmailLink(QString email)
{
    try {
        co_await m_gateway.sendSignInLinkToEmail(email);
        co_return true;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[AuthService] sendEmailLink failed: ") + errorText(e));
    }
    co_return false;
}

QCoro::Task<PhoneVerification> AuthService::startPhoneVerification(QString phoneNumber)
{
    co_return co_await m_gateway.verifyPhoneNumber(phoneNumber);
}

QCoro::Task<AuthOutcome> AuthService::signIn(
    std::function<QCoro::Task<AppUser>()> signInAction, std::function<QCoro::Task<AppUser>()> linkAction)
{
    try {
        const std::optional<AppUser> current = m_gateway.currentUser();
        if (current && current->isAnonymous) {
            co_await linkAction();
        } else {
            co_await signInAction();
        }
        co_return AuthOutcome::ok;
    } catch (const AccountMergeRequired&) {
        co_return AuthOutcome::mergeRequired;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[AuthService] sign-in failed: ") + errorText(e));
    }
    co_return AuthOutcome::failed;
}

QCoro::Task<AuthOutcome> AuthService::signInWithPhoneCode(PhoneVerification verification, QString code)
{
    AuthGateway* gateway = &m_gateway;
    co_return co_await signIn(
        [gateway, verification, code] { return gateway->signInWithPhoneCredential(verification, code); },
        [gateway, verification, code] { return gateway->linkPhoneCredential(verification, code); });
}

QCoro::Task<AuthOutcome> AuthService::signInWithGoogle()
{
    AuthGateway* gateway = &m_gateway;
    co_return co_await signIn([gateway] { return gateway->signInWithGoogleCredential(); },
        [gateway] { return gateway->linkGoogleCredential(); });
}

QCoro::Task<AuthOutcome> AuthService::signInWithApple()
{
    AuthGateway* gateway = &m_gateway;
    co_return co_await signIn([gateway] { return gateway->signInWithAppleCredential(); },
        [gateway] { return gateway->linkAppleCredential(); });
}

QCoro::Task<> AuthService::signOut()
{
    co_await m_gateway.signOut();
}

} // namespace tarvex::accounts

#include "moc_auth_service.cpp"
