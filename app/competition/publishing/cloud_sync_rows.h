#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>

namespace tarvex::competition
{

// How the competition sync reads the repository's rows and names the live results paths.

// "/competitions/<id><rest>".
QString syncPathOf(const QString& competitionId, const QString& rest = {});
// The key's string, else empty.
QString syncRowText(const Json& row, const char* key);
// The key's number, else 0.
double syncRowNumber(const Json& row, const char* key);
// The key's number as an integer, else none.
std::optional<qint64> syncRowInteger(const Json& row, const char* key);
// The sync's log line ("[CompSync] ...").
void cloudSyncLog(const QString& line);

} // namespace tarvex::competition
