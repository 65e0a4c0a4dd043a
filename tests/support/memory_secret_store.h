#pragma once

#include "platform/secret_store.h"

#include <QHash>

namespace tarvex::test
{

// Secrets kept in memory; switched off, it behaves like a machine without a
// secret service: writes fail and reads give nothing.
class MemorySecretStore : public SecretStore
{
public:
    QHash<QString, QString> values;
    bool available = true;

    QCoro::Task<bool> writeSecret(QString key, QString value) override
    {
        if (!available) {
            co_return false;
        }
        values.insert(key, value);
        co_return true;
    }

    QCoro::Task<std::optional<QString>> readSecret(QString key) override
    {
        if (!available || !values.contains(key)) {
            co_return std::nullopt;
        }
        co_return values.value(key);
    }

    // Switched off, the store does not answer: a value it holds is not taken for missing.
    QCoro::Task<Lookup> lookupSecret(QString key) override
    {
        if (!available) {
            co_return Lookup { std::nullopt, true };
        }
        co_return Lookup { values.contains(key) ? std::optional<QString>(values.value(key)) : std::nullopt, false };
    }

    QCoro::Task<bool> removeSecret(QString key) override
    {
        if (!available) {
            co_return false;
        }
        values.remove(key);
        co_return true;
    }
};

} // namespace tarvex::test
