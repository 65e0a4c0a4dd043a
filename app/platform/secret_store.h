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

    // A read that tells a missing value from a store that could not answer (locked, its unlock
    // prompt still open, no store running): only the first says the value is not there.
    struct Lookup {
        std::optional<QString> value;
        bool unavailable = false;
    };
    // A store that cannot tell the two apart reports every missing value as missing.
    virtual QCoro::Task<Lookup> lookupSecret(QString key)
    {
        std::optional<QString> value = co_await readSecret(std::move(key));
        co_return Lookup { std::move(value), false };
    }
    // True when nothing is stored under the key afterwards.
    virtual QCoro::Task<bool> removeSecret(QString key) = 0;
};

} // namespace tarvex
