#pragma once

#include "platform/json.h"

#include <QStringList>

#include <initializer_list>
#include <optional>

namespace tarvex::clubs
{

// A value of a cloud copy's map as the screens show it: texts as they are, numbers in decimal;
// none when absent or null.
std::optional<QString> shownValue(const Json& map, const char* key);
// The first of the keys that holds a value, else the fallback.
QString firstShown(const Json& map, std::initializer_list<const char*> keys, const QString& fallback);
// "totalScore", else "decimalTotalScore", else the fallback.
QString sessionTotal(const Json& session, const QString& fallback);
// "athleteProfileId", else "profileId", else empty.
QString athleteKey(const Json& athlete);
// The session sheet's shot lines of a session-shot document: "10  (1.5, -2)" per shot.
QStringList cloudShotLines(const std::optional<Json>& shots);
// "Session <start> — <total>", a line break and the shot lines.
QString cloudSessionExportText(const Json& session, const QStringList& shotLines);

} // namespace tarvex::clubs
