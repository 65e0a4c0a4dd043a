#pragma once

#include <QString>

namespace tarvex::storage
{

// What storage needs of the stored text forms of the session enumerations ("MatchMode.match60",
// "TargetType.airRifle"); the enumerations themselves belong to the training records.

// The value name of the match mode stored as `stored`; "practice" for an empty or unknown text.
QString matchModeName(const QString& stored);

// The value name of the target type stored as `stored`; "airPistol" for an empty or unknown text.
QString targetTypeName(const QString& stored);

} // namespace tarvex::storage
