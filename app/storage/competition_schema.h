#pragma once

#include <QString>

#include <vector>

namespace SQLite
{
class Database;
}

namespace tarvex::storage
{

// One schema statement and the table it creates or indexes.
struct SchemaStatement {
    QString table;
    QString sql;
};

// The tables and indexes of competitions, the range controller and lanes, finals, and accounts and
// clubs, in creation order, each index right after its table. The creation of a new file runs the
// session indexes just before the first `lane_journal` statement, and `player_events` with the
// guest seeding just before the first `zero_review_log` statement.
std::vector<SchemaStatement> competitionSchemaStatements();

// Stamps `last_synced_at` of the account link of `uid` with the current epoch milliseconds; a uid
// without a link changes nothing. Throws SQLite::Exception on failure.
void markAccountLinkSynced(SQLite::Database& db, const QString& uid);

} // namespace tarvex::storage
