/*
 * Brings the sessions and series tables up to the columns the session code expects, by comparing
 * each table's column list with the wanted names and adding what is absent. It works on the
 * columns found and not on a version number, so running it again on a repaired file adds nothing.
 */
#include "storage/session_schema_repair.h"

#include "platform/debug_log.h"
#include "storage/database.h"

#include <array>
#include <utility>

namespace tarvex::storage
{

namespace
{

// Name and SQL type, both pasted into the ALTER TABLE text, so they must stay plain literals. None
// has a default: existing rows read null in an added column. The size is written out and must
// match the list, as spare places would hold null names.
constexpr std::array<std::pair<const char*, const char*>, 8> kSessionColumns = { {
    { "startTime", "TEXT" },
    { "totalDecimalScore", "REAL" },
    { "duration", "INTEGER" },
    { "remainingTime", "INTEGER" },
    { "shotsRemaining", "INTEGER" },
    { "currentPhase", "TEXT" },
    { "isPaused", "INTEGER" },
    { "lastUpdated", "TEXT" },
} };

} // namespace

void repairSessionSchema(Database& db)
{
    debugPrint(QStringLiteral("Checking and fixing database schema..."));
    try {
        // Read once, before any change. SQLite has no "add column if not exists", and adding a
        // column twice is an error, so each addition is tested against this list.
        const QStringList sessionColumns = db.columnNames(QStringLiteral("sessions"));
        debugPrint(
            QStringLiteral("Current sessions table columns: ") + sessionColumns.join(QStringLiteral(", ")));
        if (!sessionColumns.contains(QLatin1String("targetType"))) {
            debugPrint(QStringLiteral("Adding missing column targetType to sessions table"));
            // Kept apart from the list below because it has a default, which SQLite also shows for
            // the rows already there.
            db.execute(QStringLiteral(
                "ALTER TABLE sessions ADD COLUMN targetType TEXT DEFAULT 'TargetType.airPistol'"));
        }
        for (const auto& [name, type] : kSessionColumns) {
            if (sessionColumns.contains(QLatin1String(name))) {
                continue;
            }
            debugPrint(QStringLiteral("Adding missing column %1 to sessions table").arg(QLatin1String(name)));
            db.execute(QStringLiteral("ALTER TABLE sessions ADD COLUMN %1 %2")
                           .arg(QLatin1String(name), QLatin1String(type)));
        }

        const QStringList seriesColumns = db.columnNames(QStringLiteral("series"));
        debugPrint(
            QStringLiteral("Current series table columns: ") + seriesColumns.join(QStringLiteral(", ")));
        if (!seriesColumns.contains(QLatin1String("isSighting"))) {
            debugPrint(QStringLiteral("Adding missing column isSighting to series table"));
            // The default matters: score queries ask for isSighting = 0, and a null would drop the
            // older series from them.
            db.execute(QStringLiteral("ALTER TABLE series ADD COLUMN isSighting INTEGER DEFAULT 0"));
        }
        debugPrint(QStringLiteral("Database schema check complete"));
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error checking/fixing database schema: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace tarvex::storage
