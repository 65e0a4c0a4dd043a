/*
 * Reads the input as the body of a web reply in two ways, as a list of competition ids and as one
 * competition's name. Ids must be usable as a single path segment, and a name that is given must
 * not be empty.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "competition/publishing/competition_cloud_sync.h"

namespace tarvex::fuzz
{

void webListing(QByteArrayView input)
{
    const QByteArray body = input.toByteArray();
    if (const std::optional<QStringList> ids = competition::webCompetitionIds(body)) {
        for (const QString& id : *ids) {
            // Each id becomes one path segment of a GET and, for an orphan, of a DELETE.
            if (id.isEmpty() || id.contains(QLatin1Char('/')) || id.contains(QLatin1Char('.'))
                || id.contains(QLatin1Char('#')) || id.contains(QLatin1Char('$'))
                || id.contains(QLatin1Char('[')) || id.contains(QLatin1Char(']'))) {
                throw PropertyViolation(QStringLiteral("a listed id names another node: ") + id);
            }
        }
    }
    // No name at all is a valid answer; only a name that is present but empty breaks the promise.
    if (const std::optional<QString> name = competition::webCompetitionName(body)) {
        if (name->isEmpty()) {
            throw PropertyViolation(QStringLiteral("an empty published name"));
        }
    }
}

} // namespace tarvex::fuzz
