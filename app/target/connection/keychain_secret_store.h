#pragma once

#include "platform/secret_store.h"

#include <QObject>

#include <chrono>

namespace tarvex::target
{

// The secret store over Qt Keychain (the Secret Service on Linux). Plain-text
// fallbacks stay off: without a running secret service every write fails and
// every read gives none.
class KeychainSecretStore : public QObject, public SecretStore
{
    Q_OBJECT

public:
    static constexpr const char* kDefaultService = "tarvex";

    explicit KeychainSecretStore(QString service = QString::fromLatin1(kDefaultService),
        std::chrono::milliseconds jobTimeout = std::chrono::seconds(10), QObject* parent = nullptr);

    QCoro::Task<bool> writeSecret(QString key, QString value) override;
    QCoro::Task<std::optional<QString>> readSecret(QString key) override;
    QCoro::Task<Lookup> lookupSecret(QString key) override;
    QCoro::Task<bool> removeSecret(QString key) override;

private:
    QString m_service;
    std::chrono::milliseconds m_jobTimeout;
};

} // namespace tarvex::target
