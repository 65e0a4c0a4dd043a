#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex
{

// The system's protected store for the few secrets the application keeps
// (router and operator passwords, service tokens). Never the preference store, never a log.
// Every operation completes on the event loop and reports failure rather than
// throwing; when no store is available nothing is kept.
class SecretStore
{
public:
    virtual ~SecretStore() = default;

    // True when the value was stored.
    virtual QCoro::Task<bool> writeSecret(QString key, QString value) = 0;
    // None when there is no value or the store cannot be read.
    virtual QCoro::Task<std::optional<QString>> readSecret(QString key) = 0;
    // True when nothing is stored under the key afterwards.
    virtual QCoro::Task<bool> removeSecret(QString key) = 0;
};

} // namespace tarvex
