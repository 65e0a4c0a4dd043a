/*
 * Answers questions about the loaded competition data without changing it: which finals, gold
 * medalists, championship fields and tiers exist for an event group. Finalists arrive as one flat
 * list per group, and the finals are rebuilt from it by a key of competition, city and date. The
 * tier of a final is derived from words in its competition name. An unknown group gives an empty
 * result or zero counts, not an error.
 */
#include "modes/historical/historical_queries.h"

#include <algorithm>
#include <random>

namespace tarvex::historical
{

namespace
{

// These words are searched for in a lowered name, so they must be written in lower case.
const char* const kInternationalWords[]
    = { "olympic", "world cup", "world championship", "european championship", "european games",
          "asian championship", "asian shooting championship", "pan american" };
const char* const kRegionalWords[] = { "sea games", "deaflympics", "seasa", "arab championship", "oceanian",
    "sudamericana", "bolivarianos", "fisu", "grand prix", "master games" };

const QList<HistoricalFinalist>& finalistsOf(const CompetitionData& data, const QString& group)
{
    // The function returns a reference, so the empty result has to outlive the call.
    static const QList<HistoricalFinalist> none;
    const auto found = data.finalists().find(group);
    return found == data.finalists().end() ? none : found->second;
}

// One final: the key its finalists share and those finalists in stored order, which need not be
// rank order.
struct FinalGroup {
    QString key;
    QList<HistoricalFinalist> finalists;
};

// The group's finals in the order their keys first appear.
QList<FinalGroup> finalsOf(const QList<HistoricalFinalist>& finalists)
{
    QList<FinalGroup> finals;
    QHash<QString, qsizetype> indexOf;
    for (const HistoricalFinalist& finalist : finalists) {
        const QString key = finalsGroupKey(finalist);
        const auto found = indexOf.constFind(key);
        if (found == indexOf.constEnd()) {
            // The size before the append is the position the new final is about to take, so the
            // index must be recorded first.
            indexOf.insert(key, finals.size());
            finals.append(FinalGroup { key, { finalist } });
        } else {
            finals[*found].finalists.append(finalist);
        }
    }
    return finals;
}

// Works on its own copy, so the stored order stays untouched; finalists with equal ranks keep
// their relative order.
QList<HistoricalFinalist> byRank(QList<HistoricalFinalist> finalists)
{
    std::stable_sort(finalists.begin(), finalists.end(),
        [](const HistoricalFinalist& a, const HistoricalFinalist& b) { return a.rank < b.rank; });
    return finalists;
}

} // namespace

// The count must be at least 1, because 0 would ask for the range 0 to -1. Callers check for an
// empty list first.
RandomIndex unseededRandomIndex()
{
    return [](qsizetype count) -> qsizetype {
        std::random_device device;
        std::mt19937_64 engine(device());
        return std::uniform_int_distribution<qsizetype>(0, count - 1)(engine);
    };
}

QString eventGroupFor(training::EventType event, bool isMale)
{
    const QString weapon
        = event == training::EventType::airRifle10m ? QStringLiteral("AR") : QStringLiteral("AP");
    return weapon + (isMale ? QLatin1Char('M') : QLatin1Char('W'));
}

// Matches parts of the name without regard to case, and the international words are tried first:
// "Olympic Grand Prix" has a word from both lists and becomes international. A name with no listed
// word, or an empty one, becomes nationalOpen.
FinalsCompetitionTier competitionTierFor(const QString& competitionName)
{
    const QString name = competitionName.toLower();
    for (const char* word : kInternationalWords) {
        if (name.contains(QLatin1String(word))) {
            return FinalsCompetitionTier::international;
        }
    }
    for (const char* word : kRegionalWords) {
        if (name.contains(QLatin1String(word))) {
            return FinalsCompetitionTier::regional;
        }
    }
    return FinalsCompetitionTier::nationalOpen;
}

// The same text groups finalists, is handed out as the summary's groupKey and is compared again in
// txFinalsOpponents, so its format must stay the same in all three uses.
QString finalsGroupKey(const HistoricalFinalist& finalist)
{
    return finalist.competition + QLatin1Char('_') + finalist.city + QLatin1Char('_') + finalist.date;
}

QList<ChampSimCompetition> championshipSimCompetitions(const CompetitionData& data, const QString& group)
{
    QList<ChampSimCompetition> result;
    for (const ChampSimCompetition& competition : data.championshipCompetitions()) {
        if (competition.events.contains(group)) {
            result.append(competition);
        }
    }
    return result;
}

std::optional<ChampSimCompetition> championshipSimCompetitionById(
    const CompetitionData& data, const QString& id)
{
    for (const ChampSimCompetition& competition : data.championshipCompetitions()) {
        if (competition.id == id) {
            return competition;
        }
    }
    return std::nullopt;
}

int championshipSimCompetitorCount(
    const CompetitionData& data, const QString& competitionId, const QString& group)
{
    const auto found = data.championshipEntries().find(group);
    if (found == data.championshipEntries().end()) {
        return 0;
    }
    return static_cast<int>(std::count_if(found->second.begin(), found->second.end(),
        [&competitionId](const ChampSimEntry& entry) { return entry.competitionId == competitionId; }));
}

// Converts the matching entries in stored order, without sorting by rank. Shots, competition name,
// place and date are not filled in and keep the defaults of the type.
QList<HistoricalAthleteEntry> championshipSimField(
    const CompetitionData& data, const QString& competitionId, const QString& group)
{
    QList<HistoricalAthleteEntry> field;
    const auto found = data.championshipEntries().find(group);
    if (found == data.championshipEntries().end()) {
        return field;
    }
    for (const ChampSimEntry& entry : found->second) {
        if (entry.competitionId != competitionId) {
            continue;
        }
        HistoricalAthleteEntry athlete;
        athlete.rank = entry.rank;
        athlete.name = entry.name;
        athlete.nation = entry.nation;
        athlete.total = entry.total;
        athlete.totalNumeric = entry.totalNumeric;
        athlete.innerTens = entry.innerTens;
        athlete.series = entry.series;
        field.append(athlete);
    }
    return field;
}

QList<HistoricalFinalist> goldMedalists(
    const CompetitionData& data, const QString& group, std::optional<FinalsCompetitionTier> tier)
{
    QList<HistoricalFinalist> result;
    for (const HistoricalFinalist& finalist : finalistsOf(data, group)) {
        // The tier is worked out again from the competition name, since it is not read from the
        // finalist; without a requested tier this part of the test is skipped.
        if (finalist.hasFullGoldData() && (!tier || competitionTierFor(finalist.competition) == *tier)) {
            result.append(finalist);
        }
    }
    std::stable_sort(
        result.begin(), result.end(), [](const HistoricalFinalist& a, const HistoricalFinalist& b) {
            return a.totalNumeric > b.totalNumeric;
        });
    return result;
}

std::map<FinalsCompetitionTier, int> goldMedalistCountsByTier(
    const CompetitionData& data, const QString& group)
{
    std::map<FinalsCompetitionTier, int> counts;
    // Listing the tiers with zero first lets a caller see a tier without medalists as 0 and not as
    // a missing key.
    for (FinalsCompetitionTier tier : kFinalsTiers) {
        counts[tier] = 0;
    }
    for (const HistoricalFinalist& finalist : finalistsOf(data, group)) {
        if (finalist.hasFullGoldData()) {
            ++counts[competitionTierFor(finalist.competition)];
        }
    }
    return counts;
}

// The order of kFinalsTiers decides between several tiers with medalists. With counts of 0, 3 and
// 0 for international, regional and nationalOpen the result is regional; with no medalists at all
// it is international.
FinalsCompetitionTier firstTierWithGoldMedalists(const std::map<FinalsCompetitionTier, int>& counts)
{
    for (FinalsCompetitionTier tier : kFinalsTiers) {
        const auto found = counts.find(tier);
        if (found != counts.end() && found->second > 0) {
            return tier;
        }
    }
    return FinalsCompetitionTier::international;
}

std::map<FinalsCompetitionTier, QList<FinalsCompetition>> finalsCompetitionsByTier(
    const CompetitionData& data, const QString& group, const CompetitionTitle& title)
{
    std::map<FinalsCompetitionTier, QList<FinalsCompetition>> tiers;
    const QList<HistoricalFinalist>& finalists = finalistsOf(data, group);
    if (finalists.isEmpty()) {
        return tiers;
    }
    // A group that has finalists gets a key for each listed tier, even when all its finals are too
    // small to be shown.
    for (FinalsCompetitionTier tier : kFinalsTiers) {
        tiers[tier] = {};
    }
    for (const FinalGroup& final : finalsOf(finalists)) {
        // A final with 6 finalists is left out and one with 7 is kept, the same limit as in
        // txFinalsOpponents, so a listed final can also be raced against.
        if (final.finalists.size() < 7) {
            continue;
        }
        // The winner is the finalist with the lowest rank present. It is copied because the sorted
        // list is a temporary that ends with this statement.
        const HistoricalFinalist winner = byRank(final.finalists).constFirst();
        FinalsCompetition summary;
        // Just the displayed title is translated; the tier below is taken from the stored name,
        // which is what the word lists are matched against.
        summary.title = title ? title(winner.competition) : winner.competition;
        summary.city = winner.city;
        summary.date = winner.date;
        summary.goldName = winner.name;
        summary.goldNation = winner.nation;
        summary.goldTotal = winner.totalNumeric;
        summary.finalistCount = static_cast<int>(final.finalists.size());
        summary.groupKey = final.key;
        tiers[competitionTierFor(winner.competition)].append(summary);
    }
    for (auto& [tier, list] : tiers) {
        std::stable_sort(list.begin(), list.end(),
            [](const FinalsCompetition& a, const FinalsCompetition& b) { return a.date > b.date; });
    }
    return tiers;
}

// Picks up to seven opponents in steps: an exact group key, then a text match, then a random
// final. If no final has seven finalists and no key was given, it draws random finalists from the
// whole group instead.
QList<HistoricalFinalist> txFinalsOpponents(
    const CompetitionData& data, const QString& group, const TxFinalsMatch& match, const RandomIndex& random)
{
    const QList<HistoricalFinalist>& finalists = finalistsOf(data, group);
    if (finalists.isEmpty()) {
        return {};
    }
    QList<FinalGroup> finals = finalsOf(finalists);
    finals.removeIf([](const FinalGroup& final) { return final.finalists.size() < 7; });
    if (match.groupKey) {
        // A chosen final gives its own finalists or none, never another final's.
        for (const FinalGroup& final : finals) {
            if (final.key == *match.groupKey) {
                return byRank(final.finalists).mid(0, 7);
            }
        }
        return {};
    }
    if (finals.isEmpty()) {
        QList<HistoricalFinalist> all = finalists;
        // Shuffles from the end: with three finalists, random(3) picks the one for position 2,
        // then random(2) the one for position 1. These opponents may come from different finals,
        // are not in rank order, and number fewer than seven when the group is smaller.
        for (qsizetype i = all.size() - 1; i > 0; --i) {
            all.swapItemsAt(i, random(i + 1));
        }
        return all.mid(0, 7);
    }
    // The first final whose key contains the text wins; when none does, the choice falls through
    // to the random draw.
    if (match.matchText) {
        for (const FinalGroup& final : finals) {
            if (final.key.contains(*match.matchText)) {
                return byRank(final.finalists).mid(0, 7);
            }
        }
    }
    // The list is known to have an entry here, so the draw gets a count of at least 1.
    return byRank(finals.at(random(finals.size())).finalists).mid(0, 7);
}

const QList<DifficultyLevel>& difficultyLevels(const CompetitionData& data, const QString& group)
{
    static const QList<DifficultyLevel> none;
    const auto found = data.difficultyLevels().find(group);
    return found == data.difficultyLevels().end() ? none : found->second;
}

const QList<TierAthlete>& tierAthletes(
    const CompetitionData& data, const QString& group, const QString& level)
{
    static const QList<TierAthlete> none;
    const auto found = data.tierAthletes().find(group);
    if (found == data.tierAthletes().end()) {
        return none;
    }
    // Group and level are looked up separately, so an unknown level in a known group also gives
    // the shared empty list.
    const auto tier = found->second.find(level);
    return tier == found->second.end() ? none : tier->second;
}

} // namespace tarvex::historical
