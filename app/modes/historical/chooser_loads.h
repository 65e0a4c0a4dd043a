#pragma once

#include "modes/historical/historical_queries.h"

#include <QCoroTask>

#include <map>
#include <memory>
#include <optional>

namespace tarvex::players
{
class PlayerRepository;
} // namespace tarvex::players

namespace tarvex::historical
{

// The English title of a competition the built-in data names in another language; any other name
// unchanged.
QString englishCompetitionTitle(const QString& name);

// The player's country without surrounding spaces; empty without a player, a country or a
// repository. A failed read is logged as "<tag> country read failed: <error>".
QCoro::Task<QString> readPlayerCountry(
    std::shared_ptr<players::PlayerRepository> players, QString playerId, QString tag);

// The finals of a group by tier, the first tier in table order with finals and that tier's first
// final (none when no tier has one). Failures are logged under the tag and give an empty map.
struct TxFinalsOpening {
    std::map<FinalsCompetitionTier, QList<FinalsCompetition>> byTier;
    FinalsCompetitionTier tier = FinalsCompetitionTier::international;
    std::optional<FinalsCompetition> firstFinal;
};
TxFinalsOpening loadTxFinalsCompetitions(
    const CompetitionData& data, const QString& group, const QString& tag);
// The chosen final's own finalists, by its group key.
QList<HistoricalFinalist> loadTxFinalsFinalists(const CompetitionData& data, const QString& group,
    const FinalsCompetition& final, const QString& tag, const RandomIndex& random = unseededRandomIndex());
// What the lane's TX Finals chooser opens on: the finals by tier, the first tier holding finals, its
// first final with its finalists, and the message the chooser shows (none when the final can start).
struct TxFinalsChoices {
    TxFinalsOpening opening;
    QList<HistoricalFinalist> finalists;
    std::optional<QString> message
        = QStringLiteral("No finals with per-shot data are bundled for this event");
};
TxFinalsChoices loadTxFinalsChoices(const CompetitionData& data, const QString& group, const QString& tag,
    const RandomIndex& random = unseededRandomIndex());
// None for a field of at least seven, else "This final does not carry 7 athletes with per-shot data".
std::optional<QString> txFinalsFieldMessage(const QList<HistoricalFinalist>& finalists);
// The athletes of one difficulty tier; empty on failure.
QList<TierAthlete> readRankMeAthletes(
    const CompetitionData& data, const QString& group, const QString& tier, const QString& tag);
// Gold medalists with full data per tier; an empty map on failure.
std::map<FinalsCompetitionTier, int> readGoldMedalCounts(
    const CompetitionData& data, const QString& group, const QString& tag);
// The qualification entries of a competition in the group; 0 on failure.
int readChampSimFieldSize(
    const CompetitionData& data, const QString& competitionId, const QString& group, const QString& tag);
// The qualification field of a competition in the group; empty on failure.
QList<HistoricalAthleteEntry> readChampSimField(
    const CompetitionData& data, const QString& competitionId, const QString& group, const QString& tag);

// Championship Sim filters: "All" or a category compared in lower case, "All" or an age group.
bool champSimPasses(const ChampSimCompetition& competition, const QString& category, const QString& age);
// "INTERNATIONAL JUNIOR", "NATIONAL / OPEN", or any other category in upper case.
QString champSimTierLabel(const ChampSimCompetition& competition);
// "<name>  -  <city>" and the first four characters of the date.
QString champSimCompetitionTitle(const ChampSimCompetition& competition);
QString champSimCompetitionYear(const ChampSimCompetition& competition);
// What a competition is, for its sign: Olympic, else a championship or a World event, else junior,
// else any other.
enum class ChampSimKind { olympic, championship, junior, other };
ChampSimKind champSimKind(const ChampSimCompetition& competition);
// The picker's sections: by tier label in the order each label first occurs, newest date first inside.
QList<std::pair<QString, QList<ChampSimCompetition>>> groupCompetitionsByTierLabel(
    const QList<ChampSimCompetition>& competitions);

// "Score: 590+  |  12 athletes" and "Score: 540 - 559  |  20 athletes".
// "<min> - <max>", or "<min>+" for a level without a top.
QString rankMeScoreRange(const DifficultyLevel& level);
QString rankMeTierLine(const DifficultyLevel& level, int athleteCount);

} // namespace tarvex::historical
