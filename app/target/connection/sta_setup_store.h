#pragma once

#include <QString>

#include <QCoroTask>

namespace tarvex
{
class PreferenceStore;
class SecretStore;
} // namespace tarvex

namespace tarvex::target
{

// The router network last sent to a target from the training screen: its
// name in the preferences, its password only in the secret store.
class StaSetupStore
{
public:
    static constexpr const char* kSsidKey = "sta_setup_ssid";
    static constexpr const char* kPasswordKey = "sta_setup_pwd";

    // Both must outlive the store and every task it started.
    StaSetupStore(PreferenceStore& preferences, SecretStore& secrets);

    QString loadStaSetupSsid() const;
    void saveStaSetupSsid(const QString& ssid);

    // "" when none is kept. A password still found in the preferences (an
    // older form) is taken from there once, moved to the secret store and
    // removed from the preferences whether or not the move succeeded.
    QCoro::Task<QString> loadStaSetupPassword();
    // False when the secret store could not keep it; nothing is kept then.
    QCoro::Task<bool> saveStaSetupPassword(QString password);

private:
    PreferenceStore& m_preferences;
    SecretStore& m_secrets;
};

} // namespace tarvex::target
