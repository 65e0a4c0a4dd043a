#include "players/shadow_finals_tally.h"

#include "training/record_values.h"

namespace tarvex::players
{

bool isShadowFinalsWin(const Json& row)
{
    return training::toInteger(training::member(row, "isWin")) == 1;
}

bool isShadowFinalsTie(const Json& row)
{
    return training::toInteger(training::member(row, "isTied")) == 1;
}

Json newEventTally()
{
    Json tally = Json::object();
    tally["total"] = 0;
    tally["wins"] = 0;
    return tally;
}

void addToEventTallies(Json& perEvent, const Json& row)
{
    if (!perEvent.is_object()) {
        perEvent = Json::object();
    }
    const std::string code = training::textOf(training::member(row, "eventCode")).toStdString();
    if (!perEvent.contains(code)) {
        perEvent[code] = newEventTally();
    }
    Json& tally = perEvent[code];
    tally["total"] = tally["total"].get<int>() + 1;
    if (isShadowFinalsWin(row)) {
        tally["wins"] = tally["wins"].get<int>() + 1;
    }
}

} // namespace tarvex::players
