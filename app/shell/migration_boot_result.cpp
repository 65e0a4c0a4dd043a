/*
 * Builds the summary sentence from the migration counts and yields nothing unless the status is
 * migrated and at least one count is positive.
 */
#include "shell/migration_boot_result.h"

namespace tarvex::shell {

namespace {

QString counted(int n, const char* singular, const char* plural)
{
    // A count of 1 with "player" gives "1 player", while 0 takes the plural and gives "0 players".
    return n == 1 ? QStringLiteral("1 ") + QLatin1String(singular)
                  : QString::number(n) + QLatin1Char(' ') + QLatin1String(plural);
}

}  // namespace

std::optional<QString> migrationSummaryText(const MigrationBootResult& result)
{
    if (result.status != MigrationBootStatus::migrated
        || (result.playersMigrated <= 0 && result.sessionsMigrated <= 0)) {
        return std::nullopt;
    }
    return QStringLiteral("Training data migrated — ") + counted(result.playersMigrated, "player", "players")
        + QStringLiteral(", ") + counted(result.sessionsMigrated, "session", "sessions");
}

}  // namespace tarvex::shell
