#pragma once

#include "accounts/app_user.h"
#include "accounts/auth_outcome.h"

#include <QMetaObject>
#include <QObject>

#include <QCoroTask>

#include <functional>

namespace tarvex::accounts
{

class AuthGateway;

// Who is signed in to the cloud account, and the sign-in actions. Only the gateway's user stream
// moves the state; every change notifies once.
class AuthService : public QObject
{
    Q_OBJECT

public:
    explicit AuthService(AuthGateway& gateway, QObject* parent = nullptr);
    ~AuthService() override;

    const AuthState& state() const { return m_state; }
    AuthGateway& gateway() { return m_gateway; }

    QCoro::Task<bool> sendEmailLink(QString email);
    // Raises the service's error when no code could be sent.
    QCoro::Task<PhoneVerification> startPhoneVerification(QString phoneNumber);
    QCoro::Task<AuthOutcome> signInWithPhoneCode(PhoneVerification verification, QString code);
    QCoro::Task<AuthOutcome> signInWithGoogle();
    QCoro::Task<AuthOutcome> signInWithApple();
    // The common frame: links to an anonymous current user, else signs in. Never raises.
    QCoro::Task<AuthOutcome> signIn(
        std::function<QCoro::Task<AppUser>()> signInAction, std::function<QCoro::Task<AppUser>()> linkAction);
    QCoro::Task<> signOut();
    void dispose();

Q_SIGNALS:
    void changed();

private:
    AuthGateway& m_gateway;
    AuthState m_state;
    QMetaObject::Connection m_subscription;
};

} // namespace tarvex::accounts
