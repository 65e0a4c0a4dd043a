#pragma once

#include "platform/json.h"
#include "storage/migration_vocabulary.h"

#include <QString>

namespace tarvex::storage
{

// The authoritative record of the carry-over: tx_one_migration_state.json beside this edition's
// database. Each write merges into what the file holds and is flushed to disk. Never throws: a
// failed read counts as an empty object, a failed write is logged and the migration goes on.
class MigrationStateStore
{
public:
    explicit MigrationStateStore(QString filePath);
    static MigrationStateStore forDatabase(const QString& proDbPath);

    QString filePath() const { return m_path; }
    // The file's object; empty when it is missing, unreadable or not an object.
    Json read() const;
    void write(const Json& patch);

    TrainingMigrationState readMarker() const;
    void setMarker(TrainingMigrationState state);
    void recordBackedUpSidecar(const QString& sidecarPath);
    // Only a non-empty text counts.
    std::optional<QString> readBackedUpSidecar() const;

private:
    QString m_path;
};

} // namespace tarvex::storage
