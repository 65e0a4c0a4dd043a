#pragma once

#include <QString>

namespace tarvex::test
{

// What the sqlite3 command line tool prints for a query on the database file, read only and
// trimmed; a text starting "<sqlite3 failed" when the tool is missing or fails.
QString sqliteRead(const QString& databaseFile, const QString& query);

} // namespace tarvex::test
