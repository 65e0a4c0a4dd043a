#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex
{
class SecretStore;
}

namespace tarvex::shell
{
class AttemptGuard;
}

namespace tarvex::target::console
{

// The passwords that guard the target's maintenance tools. Each lives only in the secret
// store under its own key, provisioned by the deployment; none has a built-in value, and
// while a key is absent every entry is refused.
enum class MaintenancePasswordKind { consoleAdmin, motorPower, targetAdmin, devTool };

// What became of one typed entry.
struct PasswordVerdict {
    bool accepted = false;
    // The guard's text when the entry was refused unchecked after too many wrong ones.
    std::optional<QString> refusal;
    // No password is stored for this gate: nothing typed can pass it.
    bool notProvisioned = false;
};

class MaintenancePassword
{
public:
    // The store and guard must outlive this object and every task it started.
    MaintenancePassword(MaintenancePasswordKind kind, SecretStore& secrets, shell::AttemptGuard& guard);

    // The secret store's service the passwords are filed under.
    static constexpr const char* kSecretService = "tarvex";

    static QString secretKey(MaintenancePasswordKind kind);
    // What the gate says while no password is stored for it: that there is none, and where a
    // deployment sets it.
    static QString notProvisionedText(MaintenancePasswordKind kind);
    // One guard count per password.
    static QString attemptKey(MaintenancePasswordKind kind);

    // Compared exactly as typed (case-sensitive, untrimmed), without stopping at the first
    // difference; a wrong entry counts against the guard. Without a stored password nothing is
    // accepted and nothing is counted.
    QCoro::Task<PasswordVerdict> check(QString typed);

private:
    MaintenancePasswordKind m_kind;
    SecretStore& m_secrets;
    shell::AttemptGuard& m_guard;
};

} // namespace tarvex::target::console
