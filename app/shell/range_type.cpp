/*
 * Translates a range type to and from its stored name and to its labels and distance. The texts
 * come from one table, searched by value or by stored name, while the distance in metres comes
 * from a separate switch, so a new range needs an entry in both.
 */
#include "shell/range_type.h"

#include <array>

namespace tarvex::shell
{

namespace
{

struct RangeTypeNames {
    RangeType value;
    const char* stored;
    const char* distance;
};

const std::array<RangeTypeNames, 3> names { {
    { RangeType::range10m, "range10m", "10m" },
    { RangeType::range25m, "range25m", "25m" },
    { RangeType::range50m, "range50m", "50m" },
} };

const RangeTypeNames& namesOf(RangeType type)
{
    for (const auto& entry : names) {
        if (entry.value == type) {
            return entry;
        }
    }
    // A value outside the table is treated as the first entry, range10m, which matches the
    // fallbacks of the name lookup and of rangeDistanceMetres. The table's first row must
    // therefore stay the default.
    return names.front();
}

} // namespace

QString toStoredName(RangeType type)
{
    return QLatin1String(namesOf(type).stored);
}

RangeType rangeTypeFromStoredName(const QString& name)
{
    // The match is exact and case-sensitive: "range25m" is found, "25m" is not.
    for (const auto& entry : names) {
        if (name == QLatin1String(entry.stored)) {
            return entry.value;
        }
    }
    return RangeType::range10m;
}

QString distanceLabel(RangeType type)
{
    return QLatin1String(namesOf(type).distance);
}

int rangeDistanceMetres(RangeType type)
{
    switch (type) {
    case RangeType::range10m:
        return 10;
    case RangeType::range25m:
        return 25;
    case RangeType::range50m:
        return 50;
    }
    return 10;
}

QString toText(RangeType type)
{
    return QStringLiteral("RangeType.") + toStoredName(type);
}

} // namespace tarvex::shell
