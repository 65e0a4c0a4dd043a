#pragma once

#include <QString>

#include <stdexcept>

namespace tarvex::accounts
{

// The result of one sign-in attempt.
enum class AuthOutcome { ok, mergeRequired, failed };

// The handle of a sent one-time code.
struct PhoneVerification {
    QString verificationId;
};

// The chosen provider's credential belongs to another account already.
class AccountMergeRequired : public std::runtime_error
{
public:
    AccountMergeRequired()
        : std::runtime_error("account merge required")
    {
    }
};

// An error of the sign-in service with its code ("credential-already-in-use", "invalid-code", ...).
class AuthError : public std::runtime_error
{
public:
    AuthError(QString code, const QString& message)
        : std::runtime_error(message.toStdString())
        , m_code(std::move(code))
    {
    }
    const QString& code() const { return m_code; }

private:
    QString m_code;
};

} // namespace tarvex::accounts
