#pragma once

#include "modes/range_simulation/records/academy_catalog_event.h"
#include "modes/range_simulation/records/tx_finals_enums.h"

#include <QList>
#include <QString>

namespace tarvex::simulation
{

// A para sport class as the catalogue names it; code and label together tell two classes apart.
struct ParaClass {
    QString code;
    QString label;

    bool operator==(const ParaClass&) const = default;
};

inline const QList<ParaClassGroup> kParaClassGroups { ParaClassGroup::pistol, ParaClassGroup::rifle,
    ParaClassGroup::vi };

// "Pistol", "Rifle", "Visually Impaired".
QString paraClassGroupTitle(ParaClassGroup group);

struct GroupedParaClass {
    ParaClass paraClass;
    ParaClassGroup group;

    bool operator==(const GroupedParaClass&) const = default;
};

// A para event of the phase; a para final only with exactly eight competitors.
bool matchesParaFilter(const AcademyCatalogEvent& event, bool finals);
// Discipline, then class code (none as empty text), ascending; then the newest date first.
bool paraCatalogOrder(const AcademyCatalogEvent& a, const AcademyCatalogEvent& b);
// The catalogue's para events of the phase in para order.
QList<AcademyCatalogEvent> paraCatalogEvents(const QList<AcademyCatalogEvent>& catalog, bool finals);
// One entry per class in first-seen order; events without a class code or label are skipped.
QList<GroupedParaClass> collectParaClasses(const QList<AcademyCatalogEvent>& events);
// The events of one class, in their order.
QList<AcademyCatalogEvent> paraCompetitionsOf(const QList<AcademyCatalogEvent>& events, const ParaClass& paraClass);

} // namespace tarvex::simulation
