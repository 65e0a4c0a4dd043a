/*
 * Picks the para events of one phase out of the catalogue, orders them, and derives from them the
 * list of classes and the competitions of one class. The filter and the comparison are plain
 * functions that the list builder combines. The class collector keeps the order of its input, so
 * the order the events arrive in decides the order of the classes.
 */
#include "modes/range_simulation/para_catalog.h"

#include <algorithm>

namespace tarvex::simulation
{

QString paraClassGroupTitle(ParaClassGroup group)
{
    switch (group) {
    case ParaClassGroup::pistol:
        return QStringLiteral("Pistol");
    case ParaClassGroup::rifle:
        return QStringLiteral("Rifle");
    case ParaClassGroup::vi:
        return QStringLiteral("Visually Impaired");
    }
    return {};
}

bool matchesParaFilter(const AcademyCatalogEvent& event, bool finals)
{
    return event.para && event.isFinal == finals && (!finals || event.competitorCount == 8);
}

bool paraCatalogOrder(const AcademyCatalogEvent& a, const AcademyCatalogEvent& b)
{
    if (a.discipline != b.discipline) {
        return a.discipline < b.discipline;
    }
    const QString classA = a.paraClass.value_or(QString());
    const QString classB = b.paraClass.value_or(QString());
    // A missing class code compares as empty text, so such events come before every coded class of
    // their discipline.
    if (classA != classB) {
        return classA < classB;
    }
    return a.date > b.date;
}

QList<AcademyCatalogEvent> paraCatalogEvents(const QList<AcademyCatalogEvent>& catalog, bool finals)
{
    QList<AcademyCatalogEvent> kept;
    for (const AcademyCatalogEvent& event : catalog) {
        if (matchesParaFilter(event, finals)) {
            kept.append(event);
        }
    }
    // The stable sort leaves events equal in discipline, class and date in catalogue order.
    std::stable_sort(kept.begin(), kept.end(), paraCatalogOrder);
    return kept;
}

QList<GroupedParaClass> collectParaClasses(const QList<AcademyCatalogEvent>& events)
{
    QList<GroupedParaClass> classes;
    for (const AcademyCatalogEvent& event : events) {
        if (!event.paraClass || !event.paraClassLabel) {
            continue;
        }
        const ParaClass paraClass { *event.paraClass, *event.paraClassLabel };
        const bool seen = std::any_of(classes.cbegin(), classes.cend(),
            [&](const GroupedParaClass& known) { return known.paraClass == paraClass; });
        if (seen) {
            continue;
        }
        // The "VI" code is tested before the discipline, so a "VI" class shot in "AP" still lands
        // in the vi group. The first event of a class settles its group: a class met under "AP"
        // and later under "AR" stays with pistol.
        const ParaClassGroup group = paraClass.code == QLatin1String("VI") ? ParaClassGroup::vi
            : event.discipline == QLatin1String("AP")                     ? ParaClassGroup::pistol
                                                                          : ParaClassGroup::rifle;
        classes.append({ paraClass, group });
    }
    return classes;
}

QList<AcademyCatalogEvent> paraCompetitionsOf(const QList<AcademyCatalogEvent>& events, const ParaClass& paraClass)
{
    QList<AcademyCatalogEvent> kept;
    for (const AcademyCatalogEvent& event : events) {
        // An absent code or label never equals a text, not even an empty one, so events lacking
        // either are left out.
        if (event.paraClass == paraClass.code && event.paraClassLabel == paraClass.label) {
            kept.append(event);
        }
    }
    return kept;
}

} // namespace tarvex::simulation
