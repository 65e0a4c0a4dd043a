#pragma once

#include <QString>

#include <QCoroTask>

#include <memory>

namespace tarvex
{
class SecretStore;
} // namespace tarvex

namespace tarvex::target
{

// The operator password that guards typing a target's address by hand (the
// training screen's connection settings, the lane tablet's advanced
// connection, the range dashboard's manual entry). It has no built-in value:
// until an operator sets one, nothing matches. It lives in the secret store.
class ManualEntryPassword
{
public:
    static constexpr const char* kSecretKey = "manual_entry_password";

    // The store must outlive this object and every task it started.
    explicit ManualEntryPassword(SecretStore& secrets);

    // A password over the system's keychain, which the result keeps alive: for a screen that was
    // handed no store of its own.
    static std::shared_ptr<ManualEntryPassword> overSystemKeychain();

    // Two capital letters followed by three digits.
    static bool isWellFormed(const QString& password);

    // What a user meets at the gate while no password exists, instead of a question no answer
    // could pass: where an operator sets it.
    static QString notSetText();

    // True once an operator has set a password.
    QCoro::Task<bool> isSet();
    // Compared exactly as typed: case-sensitive, nothing trimmed.
    QCoro::Task<bool> matches(QString typed);
    // False for a password of the wrong form or when it could not be stored.
    QCoro::Task<bool> set(QString password);

private:
    SecretStore& m_secrets;
};

} // namespace tarvex::target
