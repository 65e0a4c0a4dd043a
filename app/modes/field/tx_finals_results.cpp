#include "modes/field/tx_finals_results.h"

#include "modes/historical/chooser_loads.h"

namespace tarvex::field
{

namespace
{

QString shownUserName(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("Athlete") : name;
}

} // namespace

TXFinalsResult buildTxFinalsResult(const TXFinals& engine, double userTotal, const QString& userName,
    const QString& userNation, std::optional<training::EventType> event,
    const QList<historical::HistoricalFinalist>& opponents)
{
    TXFinalsResult result;
    result.standings = engine.buildStandings();
    result.userPlacement = engine.computeUserPlacement();
    result.userTotal = userTotal;
    result.userName = shownUserName(userName);
    result.userNation = userNation;
    result.eventType = event.value_or(training::EventType::airPistol10m);
    if (!opponents.isEmpty()) {
        result.competitionName = opponents.constFirst().competition;
        result.competitionCity = opponents.constFirst().city;
    }
    result.userWon = engine.computeUserWon();
    return result;
}

SoloTxFinalsResult buildSoloTxFinalsResult(const TXFinals& engine, double userTotal, const QString& userName,
    training::EventType event, const QList<historical::HistoricalFinalist>& finalists)
{
    SoloTxFinalsResult result;
    result.standings = engine.buildStandings();
    result.userPlacement = engine.computeUserPlacement();
    result.userTotal = userTotal;
    result.userName = shownUserName(userName);
    result.eventType = event;
    if (!finalists.isEmpty()) {
        result.competitionName = historical::englishCompetitionTitle(finalists.constFirst().competition);
        result.competitionCity = finalists.constFirst().city;
    }
    return result;
}

TXFinalsResult txFinalsResultOfLane(const SoloTxFinalsResult& lane)
{
    TXFinalsResult result;
    result.standings = lane.standings;
    result.userPlacement = lane.userPlacement;
    result.userTotal = lane.userTotal;
    result.userName = lane.userName;
    result.eventType = lane.eventType;
    result.competitionName = lane.competitionName;
    result.competitionCity = lane.competitionCity;
    return result;
}

SoloTxFinalsResult laneTxFinalsResultOf(const TXFinalsResult& result)
{
    SoloTxFinalsResult lane;
    lane.standings = result.standings;
    lane.userPlacement = result.userPlacement;
    lane.userTotal = result.userTotal;
    lane.userName = result.userName;
    lane.eventType = result.eventType;
    lane.competitionName = result.competitionName;
    lane.competitionCity = result.competitionCity;
    return lane;
}

} // namespace tarvex::field
