/*
 * Turns the state of a finished TXFinals into the plain result records of the desktop and the
 * lane, and converts between the two. The builders read standings and placement from the engine at
 * the moment of the call, so they must run before resetTxFinals empties it.
 */
#include "modes/field/tx_finals_results.h"

#include "modes/historical/chooser_loads.h"

namespace tarvex::field
{

namespace
{

// Replaces only an empty name; a name of spaces passes through as it is.
QString shownUserName(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("Athlete") : name;
}

// The fields the desktop and the lane results have in common, from either into the other.
template <typename To, typename From> To withSharedFields(const From& from)
{
    // Members outside the shared set keep the defaults of the target type, so a desktop record
    // made from a lane result has userWon false even at placement 1.
    To to;
    to.standings = from.standings;
    to.userPlacement = from.userPlacement;
    to.userTotal = from.userTotal;
    to.userName = from.userName;
    to.eventType = from.eventType;
    to.competitionName = from.competitionName;
    to.competitionCity = from.competitionCity;
    return to;
}

} // namespace

TXFinalsResult buildTxFinalsResult(const TXFinals& engine, double userTotal, const QString& userName,
    const QString& userNation, std::optional<training::EventType> event,
    const QList<historical::HistoricalFinalist>& opponents)
{
    TXFinalsResult result;
    result.standings = engine.buildStandings();
    result.userPlacement = engine.computeUserPlacement();
    // The total comes from the caller, while the standings hold the engine's own figure; the two
    // match only if the same value went to setUserTotal.
    result.userTotal = userTotal;
    result.userName = shownUserName(userName);
    result.userNation = userNation;
    result.eventType = event.value_or(training::EventType::airPistol10m);
    // Without opponents the default competition name and the empty city stay in place.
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
        // Only the lane record translates the title; the desktop builder stores the competition
        // text as recorded.
        result.competitionName = historical::englishCompetitionTitle(finalists.constFirst().competition);
        result.competitionCity = finalists.constFirst().city;
    }
    return result;
}

TXFinalsResult txFinalsResultOfLane(const SoloTxFinalsResult& lane)
{
    return withSharedFields<TXFinalsResult>(lane);
}

SoloTxFinalsResult laneTxFinalsResultOf(const TXFinalsResult& result)
{
    return withSharedFields<SoloTxFinalsResult>(result);
}

} // namespace tarvex::field
