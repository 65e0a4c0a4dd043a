#pragma once

#include <QMetaType>

#include <QString>

namespace tarvex::shell
{

// The range a controller manages, stored by value name in app_settings.range_type.
enum class RangeType { range10m, range25m, range50m };

QString toStoredName(RangeType type);
// A name that matches no range gives range10m.
RangeType rangeTypeFromStoredName(const QString& name);
// "10m", "25m" or "50m".
QString distanceLabel(RangeType type);
// 10, 25 or 50.
int rangeDistanceMetres(RangeType type);
// "RangeType.range25m"
QString toText(RangeType type);

} // namespace tarvex::shell

Q_DECLARE_METATYPE(tarvex::shell::RangeType)
