#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvex::storage
{

// The fingerprint of a database file.
enum class TrainingDbShape { trainingShaped, proShaped, unknownShape, absent, corrupt };
enum class MigrationBootAction { skip, settle, migrate, quarantine };
// Progress of the carry-over of the older training edition, as the state file records it.
enum class TrainingMigrationState { notStarted, started, copied, done };
enum class TrainingMigrationOutcome { migrated, alreadyDone, backupRefused, targetOccupied, sidecarMissing, failed };
enum class MigrationPhase { preparing, backingUp, movingAside, creatingDatabase, copying, finishing, migratingPreferences };

// Written names ("training_shaped", "not_started", ...), as the state file and the report use them.
QString shapeName(TrainingDbShape shape);
QString actionName(MigrationBootAction action);
QString stateName(TrainingMigrationState state);
// Unknown or missing names read as notStarted.
TrainingMigrationState stateFromName(const QString& name);
QString outcomeName(TrainingMigrationOutcome outcome);
// "TrainingDbShape.absent" and the like.
QString shapeText(TrainingDbShape shape);

struct TrainingDbCandidate {
    QString path;
    TrainingDbShape shape = TrainingDbShape::absent;
    // "TrainingDbCandidate(<path>, TrainingDbShape.<shape>)"
    QString toString() const;
};

// The label under the progress bar for a phase; item names the table being copied.
QString phaseLabel(MigrationPhase phase, const QString& item = {});

struct MigrationProgress {
    MigrationPhase phase = MigrationPhase::preparing;
    QString item;
    int done = 0;
    int total = 0;
    // "MigrationProgress(<label>, <done>/<total>)"
    QString toString() const;
};

struct RawBackupResult {
    bool succeeded = false;
    std::optional<QString> backupPath;
    std::optional<QString> error;
};

struct TrainingMigrationResult {
    TrainingMigrationOutcome outcome = TrainingMigrationOutcome::failed;
    bool restoreConflict = false;
    TrainingMigrationState state = TrainingMigrationState::notStarted;
    std::optional<QString> sidecarPath;
    std::optional<QString> proDbPath;
    QMap<QString, qint64> rowCounts;
    QStringList skippedTables;
    QMap<QString, QStringList> droppedColumns;
    QStringList unplannedSourceTables;
    int fkViolations = 0;
    int photosRewritten = 0;
    int photosNulled = 0;
    std::optional<RawBackupResult> backup;
    std::optional<QString> migrationError;

    static TrainingMigrationResult alreadyDone();
};

// Names of the files the carry-over uses.
inline constexpr char kSidecarFileName[] = "tarvex_training_v49.db";
inline constexpr char kStateFileName[] = "tx_one_migration_state.json";

// The name between double quotes, inner double quotes doubled.
QString quoteIdentifier(const QString& name);
QString quotedColumnList(const QStringList& names);
// "\"a\" AS \"a\", \"b\" AS \"b\""
QString aliasedSelectList(const QStringList& names);
// The first of the columns whose lower-case form is name's, or none.
std::optional<QString> findCommonColumn(const QStringList& columns, const QString& name);

// 20240305_141502
QString backupStamp(const QDateTime& at);

} // namespace tarvex::storage
