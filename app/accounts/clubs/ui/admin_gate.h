#pragma once

#include <QString>

#include <QCoroTask>

#include <memory>

class QWidget;

namespace tarvex::accounts
{
class AuthService;
}

namespace tarvex::clubs
{

class ClubPinVerifier;

// Asks for the club admin PIN, or for the signed-in account once more, before a destructive
// action; true only when one of them proved the right to act.
QCoro::Task<bool> confirmAdminAction(QWidget* context, QString actionText, ClubPinVerifier& verifier,
    QString clubId, std::shared_ptr<accounts::AuthService> auth);

// The Google sign-in once more; true only when the same account is signed in afterwards.
QCoro::Task<bool> reauthenticateSameAccount(std::shared_ptr<accounts::AuthService> auth);

} // namespace tarvex::clubs
