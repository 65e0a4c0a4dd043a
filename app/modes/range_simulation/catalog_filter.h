#pragma once

#include "modes/range_simulation/records/academy_catalog_event.h"
#include "training/stored_names.h"

#include <QList>
#include <QSet>

namespace tarvex::simulation
{

enum class AcademyLevel { olympic, world, continental, nationalClub };

// "Olympic", "World", "Continental", "National/Club".
QString chipLabel(AcademyLevel level);
// "olympic", "world", "continental", "nationalClub".
QString valueName(AcademyLevel level);
inline const QList<AcademyLevel> kAcademyLevels { AcademyLevel::olympic, AcademyLevel::world,
    AcademyLevel::continental, AcademyLevel::nationalClub };

// Lower case with the accented letters folded to their plain ones ("ß" to "ss").
QString normalizeSearchText(const QString& text);
AcademyLevel classifyCompetitionTier(const QString& competitionName);
bool isJuniorCompetition(const QString& competitionName);

// The filter state of a competition list.
struct CatalogFilterState {
    QString search;
    QSet<AcademyLevel> tiers;
    bool junior = false;

    bool operator==(const CatalogFilterState&) const = default;
};

QList<AcademyCatalogEvent> filterCatalogEvents(
    const QList<AcademyCatalogEvent>& events, bool junior, const QSet<AcademyLevel>& tiers, const QString& search);

} // namespace tarvex::simulation

namespace tarvex::training
{

template <> struct StoredNames<simulation::AcademyLevel> {
    static constexpr std::string_view prefix { "AcademyLevel" };
    static constexpr std::array<std::string_view, 4> names { "olympic", "world", "continental", "nationalClub" };
    static constexpr simulation::AcademyLevel fallback = simulation::AcademyLevel::nationalClub;
};

} // namespace tarvex::training
