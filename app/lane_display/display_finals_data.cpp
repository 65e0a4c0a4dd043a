#include "lane_display/display_state_service.h"

#include "lane_display/service_log.h"

namespace tarvex::lane_display
{

namespace
{

std::optional<double> realOf(const Json& map, const char* key)
{
    const Json* value = jsonMember(map, key);
    return value != nullptr && value->is_number() ? std::optional<double>(value->get<double>())
                                                  : std::nullopt;
}

// Takes only numbers written as integers: 2 passes, while 2.0 and "2" give none.
std::optional<int> strictInteger(const Json& map, const char* key)
{
    const Json* value = jsonMember(map, key);
    if (value == nullptr || !value->is_number_integer()) {
        return std::nullopt;
    }
    return wholeNumber<int>(static_cast<double>(value->get<qint64>()));
}

} // namespace

void DisplayStateService::applyFinalsTimer(const Json& data)
{
    const std::optional<double> remaining = realOf(data, "remaining");
    // -1 stands for no time given, since 0 is a real remaining time.
    const int seconds = remaining ? wholeNumber<int>(*remaining) : -1;
    const QString label = jsonString(data, "label");
    updateDisplayState([&](DisplayState& s) {
        s.finalsTimerRemaining = seconds;
        s.finalsTimerLabel = label;
    });
}

void DisplayStateService::applyFinalsStandings(int lane, const Json& data)
{
    QList<FinalsStandingEntry> entries;
    if (const Json* list = jsonMember(data, "entries"); list != nullptr && list->is_array()) {
        for (const Json& element : *list) {
            if (!element.is_object()) {
                continue;
            }
            const std::optional<int> rank = strictInteger(element, "rank");
            const std::optional<int> entryLane = strictInteger(element, "lane");
            const Json* name = jsonMember(element, "name");
            const std::optional<double> score = realOf(element, "score");
            // A row counts only with rank, lane, name and score all readable; otherwise it is left
            // out and the others stay.
            if (!rank || !entryLane || name == nullptr || !name->is_string() || !score) {
                continue;
            }
            const Json* eliminated = jsonMember(element, "eliminated");
            // The last field marks the display's own row: lane 4 matches a row of lane 4, but lane
            // 0 means no lane and matches none.
            entries.append(FinalsStandingEntry { *rank, QString::fromStdString(name->get<std::string>()),
                *score, eliminated != nullptr && eliminated->is_boolean() && eliminated->get<bool>(),
                lane != 0 && *entryLane == lane });
        }
    }
    const Json* between = jsonMember(data, "betweenSeries");
    const bool betweenSeries = between != nullptr && between->is_boolean() && between->get<bool>();
    updateDisplayState([&](DisplayState& s) {
        s.finalsStandings = std::move(entries);
        s.finalsBetweenSeries = betweenSeries;
    });
}

void DisplayStateService::applyPositionUpdate(const Json& data)
{
    const auto whole = [&data](const char* key) {
        const std::optional<double> value = realOf(data, key);
        return value ? wholeNumber<int>(*value) : 0;
    };
    const int rank = whole("rank");
    const int total = whole("totalShooters");
    // -1 marks an unknown gap, because a gap of 0 is a real tie.
    const double gapNext = realOf(data, "gapNext").value_or(-1.0);
    const double gapLeader = realOf(data, "gapLeader").value_or(-1.0);
    updateDisplayState([&](DisplayState& s) {
        s.positionRank = rank;
        s.positionTotal = total;
        s.gapNext = gapNext;
        s.gapLeader = gapLeader;
    });
}

} // namespace tarvex::lane_display
