/*
 * Reads one catalogue entry from JSON into a typed record and offers the texts, filter and
 * ordering that lists of such records need. Reading either yields a full record or throws, so the
 * other functions work on filled fields and do no checking of their own beyond empty texts.
 */
#include "modes/range_simulation/records/academy_catalog_event.h"

#include "modes/range_simulation/records/record_reading.h"

#include <algorithm>

namespace tarvex::simulation
{

AcademyCatalogEvent AcademyCatalogEvent::fromJson(const Json& object)
{
    using namespace reading;
    AcademyCatalogEvent event;
    event.id = requiredString(object, "id");
    // The id must already be read, since an entry without a competition id uses its own id
    // instead. That value later selects the competition inside a competition file.
    event.competitionId = optionalString(object, "competition_id").value_or(event.id);
    event.competitionName = requiredString(object, "competition_name");
    event.city = requiredString(object, "city");
    event.country = requiredString(object, "country");
    event.date = optionalString(object, "date").value_or(QString());
    event.eventCode = requiredString(object, "event_code");
    event.eventName = requiredString(object, "event_name");
    event.subEventName = requiredString(object, "sub_event_name");
    event.isFinal = optionalBool(object, "is_final").value_or(false);
    event.discipline = requiredString(object, "discipline");
    // The value is dropped; the call is there because it throws when the key is missing or not a
    // string, which keeps "distance" mandatory.
    requiredString(object, "distance");
    event.gender = requiredString(object, "gender");
    event.decimalScoring = optionalBool(object, "decimal_scoring").value_or(false);
    event.shotsTotal = static_cast<int>(requiredInteger(object, "shots_total"));
    event.timeLimitMs = requiredInteger(object, "time_limit_ms");
    event.durationMs = requiredInteger(object, "duration_ms");
    event.competitorCount = static_cast<int>(requiredInteger(object, "competitor_count"));
    event.assetPath = requiredString(object, "asset_path");
    event.para = optionalBool(object, "para").value_or(false);
    // Class and label stay optional rather than becoming empty text, so that class collection can
    // tell an entry without them and skip it.
    event.paraClass = optionalString(object, "para_class");
    event.paraClassLabel = optionalString(object, "para_class_label");
    return event;
}

QString eventTitle(const AcademyCatalogEvent& event)
{
    return event.competitionName + QStringLiteral(" — ") + event.eventName + QLatin1Char(' ')
        + event.subEventName;
}

QStringList catalogEventPlaceParts(const AcademyCatalogEvent& event)
{
    QStringList parts;
    if (!event.competitionName.isEmpty()) {
        parts.append(event.competitionName);
    }
    // A country without a city is left out, as the city alone decides whether this part appears.
    if (!event.city.isEmpty()) {
        parts.append(event.city + QStringLiteral(", ") + event.country);
    }
    if (!event.date.isEmpty()) {
        parts.append(event.date);
    }
    return parts;
}

bool matchesCatalogFilter(const AcademyCatalogEvent& event, const QString& code, bool finalsOnly)
{
    // A final with seven competitors is rejected, while a qualification passes with whatever
    // number it has.
    return event.eventCode == code && event.isFinal == finalsOnly
        && (!finalsOnly || event.competitorCount == 8);
}

void sortByDateNewestFirst(QList<AcademyCatalogEvent>& events)
{
    // Events of the same date keep their previous relative order.
    std::stable_sort(events.begin(), events.end(),
        [](const AcademyCatalogEvent& a, const AcademyCatalogEvent& b) { return a.date > b.date; });
}

} // namespace tarvex::simulation
