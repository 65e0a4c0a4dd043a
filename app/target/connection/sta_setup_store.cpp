#include "target/connection/sta_setup_store.h"

#include "platform/debug_log.h"
#include "platform/preference_store.h"
#include "platform/secret_store.h"

namespace tarvex::target
{

namespace
{

const QString ssidKey = QString::fromLatin1(StaSetupStore::kSsidKey);
const QString passwordKey = QString::fromLatin1(StaSetupStore::kPasswordKey);

} // namespace

StaSetupStore::StaSetupStore(PreferenceStore& preferences, SecretStore& secrets)
    : m_preferences(preferences)
    , m_secrets(secrets)
{
}

QString StaSetupStore::loadStaSetupSsid() const
{
    return m_preferences.getString(ssidKey);
}

void StaSetupStore::saveStaSetupSsid(const QString& ssid)
{
    m_preferences.setString(ssidKey, ssid);
    m_preferences.sync();
}

QCoro::Task<QString> StaSetupStore::loadStaSetupPassword()
{
    if (m_preferences.contains(passwordKey)) {
        const QString plain = m_preferences.getString(passwordKey);
        m_preferences.remove(passwordKey);
        m_preferences.sync();
        if (!co_await m_secrets.writeSecret(passwordKey, plain)) {
            debugLog(
                "StaSetup", QStringLiteral("The router password could not be moved to the secret store"));
        }
        co_return plain;
    }
    co_return (co_await m_secrets.readSecret(passwordKey)).value_or(QString());
}

QCoro::Task<bool> StaSetupStore::saveStaSetupPassword(QString password)
{
    const bool stored = co_await m_secrets.writeSecret(passwordKey, password);
    if (!stored) {
        debugLog("StaSetup", QStringLiteral("The router password was not kept: no secret store"));
    }
    co_return stored;
}

} // namespace tarvex::target
