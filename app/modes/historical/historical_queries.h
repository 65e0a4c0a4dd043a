#pragma once

#include "modes/historical/competition_data.h"
#include "training/event_type.h"

#include <functional>
#include <map>
#include <optional>

namespace tarvex::historical
{

// A draw of one index below count, each equally likely.
using RandomIndex = std::function<qsizetype(qsizetype count)>;
// A fresh unseeded generator for every draw.
RandomIndex unseededRandomIndex();

// The English title of a competition name; the name itself when none is given.
using CompetitionTitle = std::function<QString(const QString& name)>;

// "AR" for 10 m air rifle, "AP" for every other event; "M" for a man, else "W".
QString eventGroupFor(training::EventType event, bool isMale);
FinalsCompetitionTier competitionTierFor(const QString& competitionName);
// "<competition>_<city>_<date>": the finalists of one final share it.
QString finalsGroupKey(const HistoricalFinalist& finalist);

QList<ChampSimCompetition> championshipSimCompetitions(const CompetitionData& data, const QString& group);
std::optional<ChampSimCompetition> championshipSimCompetitionById(
    const CompetitionData& data, const QString& id);
int championshipSimCompetitorCount(
    const CompetitionData& data, const QString& competitionId, const QString& group);
QList<HistoricalAthleteEntry> championshipSimField(
    const CompetitionData& data, const QString& competitionId, const QString& group);

// Best total first; without a tier, those of every tier.
QList<HistoricalFinalist> goldMedalists(
    const CompetitionData& data, const QString& group, std::optional<FinalsCompetitionTier> tier = {});
std::map<FinalsCompetitionTier, int> goldMedalistCountsByTier(
    const CompetitionData& data, const QString& group);
FinalsCompetitionTier firstTierWithGoldMedalists(const std::map<FinalsCompetitionTier, int>& counts);
// Finals of seven or more finalists per tier, newest first; no keys for a group without finalists.
std::map<FinalsCompetitionTier, QList<FinalsCompetition>> finalsCompetitionsByTier(
    const CompetitionData& data, const QString& group, const CompetitionTitle& title = {});

// Which final a TX Finals race is shot against: by its group key (exact, and none when no final
// has it), else by a text contained in the key, else any final of seven.
struct TxFinalsMatch {
    std::optional<QString> groupKey;
    std::optional<QString> matchText;
};
QList<HistoricalFinalist> txFinalsOpponents(const CompetitionData& data, const QString& group,
    const TxFinalsMatch& match = {}, const RandomIndex& random = unseededRandomIndex());

// The stored lists themselves; empty for an unknown group or level.
const QList<DifficultyLevel>& difficultyLevels(const CompetitionData& data, const QString& group);
const QList<TierAthlete>& tierAthletes(
    const CompetitionData& data, const QString& group, const QString& level);

} // namespace tarvex::historical
