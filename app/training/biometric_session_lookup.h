#pragma once

#include <QString>

#include <optional>

namespace tarvex::storage
{
class Database;
}

namespace tarvex::training
{

// The player's headband recording in `biometric_samples` with samples from fromMs to toMs whose
// first sample lies nearest nearMs (more samples on a tie); none without one. Database errors reach
// the caller.
std::optional<QString> biometricSessionsForPlayer(
    storage::Database& db, const QString& playerId, qint64 fromMs, qint64 toMs, qint64 nearMs);

} // namespace tarvex::training
