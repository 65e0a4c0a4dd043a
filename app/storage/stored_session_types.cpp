/*
 * Turns a stored text into its bare value name by comparing it with the prefix joined to each
 * known name. Both public functions pass their own list to valueName, which falls back to the
 * first entry.
 */
#include "storage/stored_session_types.h"

#include <array>

namespace tarvex::storage
{

namespace
{

// "practice" must stay first, since valueName returns front() when nothing matches:
// "MatchMode.match60" gives "match60", plain "match60" gives "practice".
constexpr std::array kMatchModes = { "practice", "match60", "match40", "finals", "txAcademy", "catchMe",
    "txSpread", "shadowMatch", "championshipSim", "txFinalsComp", "rankMe", "shadowFinals" };

constexpr std::array kTargetTypes = { "airPistol", "airRifle", "smallbore", "custom" };

template <std::size_t N>
QString valueName(const QString& stored, const char* prefix, const std::array<const char*, N>& names)
{
    for (const char* name : names) {
        if (stored == QLatin1String(prefix) + QLatin1String(name)) {
            return QLatin1String(name);
        }
    }
    return QLatin1String(names.front());
}

} // namespace

QString matchModeName(const QString& stored)
{
    return valueName(stored, "MatchMode.", kMatchModes);
}

QString targetTypeName(const QString& stored)
{
    return valueName(stored, "TargetType.", kTargetTypes);
}

} // namespace tarvex::storage
