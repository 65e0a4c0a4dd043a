#pragma once

#include "training/session.h"

#include <QHash>
#include <QList>
#include <QString>

namespace tarvex::training
{

inline constexpr QLatin1String kSessionCsvHeader {
    "Session ID,Player,MatchType,Target,Status,Start,Duration (min),Total Score,Total Decimal,Shot Count"
};

// The CSV of stored sessions in the given order: the header, then one line per
// session, every line ending with a line feed. Player names come from the
// map by player id, "Unknown" for an id it lacks. Text cells are guarded and
// quoted; the numbers are written as formatted.
QString sessionsCsv(const QList<Session>& sessions, const QHash<QString, QString>& playerNames);

// The shortest decimal text that reads back as the value, always with a decimal point (540.0).
QString shortestDecimalText(double value);

} // namespace tarvex::training
