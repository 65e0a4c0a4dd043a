/*
 * Prepares the competitors of one event in a decoded competition file. The intended path is to
 * find the list, normalise its shots in place, then convert it into records. The finder returns a
 * pointer into the caller's JSON, so that document must outlive its use, and changes made through
 * the pointer change the document itself.
 */
#include "modes/range_simulation/records/competition_file.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tarvex::simulation
{

namespace
{

constexpr qint64 kShiftAfterMs = 600000;

qint64 wholeTime(const Json& shot)
{
    const auto it = shot.is_object() ? shot.find("t") : shot.end();
    if (!shot.is_object() || it == shot.end() || !it->is_number()) {
        throw std::runtime_error("shot \"t\" is not a number");
    }
    // Fractions are cut towards zero: 1234.9 becomes 1234.
    return static_cast<qint64>(std::trunc(it->get<double>()));
}

double numericTime(const Json& shot)
{
    // The fallback of 0 is not reached from the sort below, because each shot has passed wholeTime
    // first.
    const auto it = shot.find("t");
    return it != shot.end() && it->is_number() ? it->get<double>() : 0.0;
}

} // namespace

Json* parseCompetitionFile(Json& file, const AcademyCatalogEvent& event)
{
    if (!file.is_object()) {
        return nullptr;
    }
    const std::string id = event.competitionId.toStdString();
    const auto competitions = file.find("competitions");
    if (competitions != file.end() && competitions->is_object()) {
        // When a step of this lookup fails, the search goes on to the top-level list instead of
        // giving up.
        const auto member = competitions->find(id);
        if (member != competitions->end() && member->is_object()) {
            const auto list = member->find("competitors");
            if (list != member->end() && list->is_array()) {
                return &*list;
            }
        }
    }
    const auto top = file.find("competitors");
    if (top != file.end() && top->is_array()) {
        return &*top;
    }
    return nullptr;
}

void collectCompetitorShots(Json& competitors, const AcademyCatalogEvent& event)
{
    if (!competitors.is_array()) {
        return;
    }
    const std::size_t length = competitors.size();
    for (std::size_t index = 0; index < competitors.size(); ++index) {
        if (competitors.size() != length) {
            throw std::runtime_error("competitors list changed while its shots were collected");
        }
        Json& competitor = competitors[index];
        if (!competitor.is_object()) {
            continue;
        }
        const auto found = competitor.find("shots");
        if (found == competitor.end() || found->is_null()) {
            continue;
        }
        if (!found->is_array()) {
            throw std::runtime_error("\"shots\" is not a list");
        }
        if (found->empty()) {
            continue;
        }
        std::vector<Json> shots(found->begin(), found->end());
        // The results are discarded; this pass makes a bad time throw before this competitor's
        // list is touched. Competitors handled earlier stay normalised.
        for (const Json& shot : shots) {
            wholeTime(shot);
        }
        std::stable_sort(shots.begin(), shots.end(),
            [](const Json& a, const Json& b) { return numericTime(a) < numericTime(b); });
        // A negative total counts as 0, which leaves the competitor an empty list.
        const std::size_t keep = static_cast<std::size_t>(std::max(0, event.shotsTotal));
        if (shots.size() > keep) {
            // The earliest shots go: with 70 shots and a total of 60, the first 10 are erased.
            shots.erase(shots.begin(), shots.end() - static_cast<std::ptrdiff_t>(keep));
        }
        if (!shots.empty()) {
            const qint64 first = wholeTime(shots.front());
            // The test looks at the first kept shot, so it must follow the trimming. A first shot
            // at 720000 moves to 0 and one at 725300.7 to 5300; a first shot at exactly 600000
            // shifts nothing. A shifted list starts at 0 and is not shifted again.
            if (first > kShiftAfterMs) {
                for (Json& shot : shots) {
                    shot["t"] = wholeTime(shot) - first;
                }
            }
        }
        *found = Json(shots);
    }
    if (competitors.size() != length) {
        throw std::runtime_error("competitors list changed while its shots were collected");
    }
}

HistoricalField historicalFieldFrom(const Json& competitors)
{
    HistoricalField field;
    field.reserve(static_cast<qsizetype>(competitors.size()));
    for (const Json& competitor : competitors) {
        field.append(HistoricalCompetitor::fromJson(competitor));
    }
    return field;
}

} // namespace tarvex::simulation
