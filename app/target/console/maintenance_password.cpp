/*
 * Checks a typed password for one maintenance tool against the secret store, behind a guard that
 * holds off repeated wrong entries. The kind given at construction selects two separate names, one
 * for the stored secret and one for the guard's count. A check asks the guard first, then reads
 * the store, then compares and tells the guard how the entry fared.
 */
#include "target/console/maintenance_password.h"

#include "platform/secret_store.h"
#include "shell/attempt_guard.h"
#include "shell/controller_pin.h"

namespace tarvex::target::console
{

MaintenancePassword::MaintenancePassword(
    MaintenancePasswordKind kind, SecretStore& secrets, shell::AttemptGuard& guard)
    : m_kind(kind)
    , m_secrets(secrets)
    , m_guard(guard)
{
}

// Deployments file the passwords under these names, so changing one leaves that tool without a
// password until it is stored again.
QString MaintenancePassword::secretKey(MaintenancePasswordKind kind)
{
    switch (kind) {
    case MaintenancePasswordKind::consoleAdmin:
        return QStringLiteral("console_admin_password");
    case MaintenancePasswordKind::motorPower:
        return QStringLiteral("motor_power_password");
    case MaintenancePasswordKind::targetAdmin:
        return QStringLiteral("target_admin_password");
    case MaintenancePasswordKind::devTool:
        return QStringLiteral("dev_tool_password");
    }
    return {};
}

QString MaintenancePassword::notProvisionedText(MaintenancePasswordKind kind)
{
    return QStringLiteral("This installation has no password for this tool. A deployment sets it in the "
                          "system secret store: service \"%1\", key \"%2\".")
        .arg(QLatin1String(kSecretService), secretKey(kind));
}

QString MaintenancePassword::attemptKey(MaintenancePasswordKind kind)
{
    switch (kind) {
    case MaintenancePasswordKind::consoleAdmin:
        return QStringLiteral("consoleAdminPassword");
    case MaintenancePasswordKind::motorPower:
        return QStringLiteral("motorPowerPassword");
    case MaintenancePasswordKind::targetAdmin:
        return QStringLiteral("targetAdminPassword");
    case MaintenancePasswordKind::devTool:
        return QStringLiteral("devToolPassword");
    }
    return {};
}

// The entry is taken by value because the coroutine suspends on the store read and compares it
// only afterwards.
QCoro::Task<PasswordVerdict> MaintenancePassword::check(QString typed)
{
    const QString key = attemptKey(m_kind);
    if (std::optional<QString> refusal = m_guard.check(key)) {
        co_return PasswordVerdict { false, std::move(refusal) };
    }
    const std::optional<QString> stored = co_await m_secrets.readSecret(secretKey(m_kind));
    // An empty stored value counts as none; otherwise an empty entry would match it. Leaving here
    // also skips recordFailure, since no entry could have been right.
    if (!stored || stored->isEmpty()) {
        co_return PasswordVerdict { false, std::nullopt, true };
    }
    const bool accepted = stored.has_value() && !stored->isEmpty() && shell::samePinText(*stored, typed);
    if (accepted) {
        m_guard.recordSuccess(key);
    } else {
        m_guard.recordFailure(key);
    }
    co_return PasswordVerdict { accepted, std::nullopt };
}

} // namespace tarvex::target::console
