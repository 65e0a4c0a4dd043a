/*
 * Runs the historical queries for the choosers and shapes their records into the texts and
 * sections a picker shows. The query wrappers turn a std::exception into a log line under the
 * caller's tag and an empty result. For TX Finals, control runs from the finals by tier to the
 * first final found, then to its finalists and the message about the field. Nothing is kept
 * between calls apart from the constant title table.
 */
#include "modes/historical/chooser_loads.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/player_repository.h"

#include <algorithm>

namespace tarvex::historical
{

namespace
{

// The built-in historical data names two national finals in Japanese.
const QList<std::pair<QString, QString>>& englishTitles()
{
    static const QList<std::pair<QString, QString>> titles {
        { QStringLiteral("全日本ライフル射撃選手権大会"),
            QStringLiteral("All Japan Rifle Shooting Championships") },
        { QStringLiteral("東京エアライフル記念大会"), QStringLiteral("Tokyo Air Rifle Memorial Tournament") },
    };
    return titles;
}

void logTagged(const QString& tag, const QString& text)
{
    debugPrint(tag + QLatin1Char(' ') + text);
}

} // namespace

QString englishCompetitionTitle(const QString& name)
{
    // Only the whole name matches, so a name with a year added is returned as it came.
    for (const auto& [key, english] : englishTitles()) {
        if (key == name) {
            return english;
        }
    }
    return name;
}

// The arguments are taken by value because the coroutine may suspend: its frame then holds the id,
// the tag and a share of the repository until the read resumes.
QCoro::Task<QString> readPlayerCountry(
    std::shared_ptr<players::PlayerRepository> players, QString playerId, QString tag)
{
    if (!players || playerId.isEmpty()) {
        co_return QString();
    }
    try {
        const std::optional<players::Player> player = co_await players->getPlayerWithEvents(playerId);
        // A missing player, a missing country and a country of spaces only all end as the empty
        // string.
        co_return player && player->country ? player->country->trimmed() : QString();
    } catch (const std::exception& error) {
        logTagged(tag, QStringLiteral("country read failed: ") + errorText(error));
    }
    co_return QString();
}

TxFinalsOpening loadTxFinalsCompetitions(
    const CompetitionData& data, const QString& group, const QString& tag)
{
    TxFinalsOpening opening;
    try {
        opening.byTier = finalsCompetitionsByTier(data, group, &englishCompetitionTitle);
    } catch (const std::exception& error) {
        logTagged(tag, QStringLiteral("competition load failed: ") + errorText(error));
        opening.byTier.clear();
    }
    // kFinalsTiers sets the preference, not the order of the map. A missing or empty tier is
    // passed over: with an empty first tier and two finals in the second, tier becomes the second
    // and firstFinal its first entry. When nothing is found, tier keeps its default, so firstFinal
    // is the member to test.
    for (FinalsCompetitionTier tier : kFinalsTiers) {
        const auto found = opening.byTier.find(tier);
        if (found != opening.byTier.end() && !found->second.isEmpty()) {
            opening.tier = tier;
            opening.firstFinal = found->second.first();
            break;
        }
    }
    return opening;
}

QList<HistoricalFinalist> loadTxFinalsFinalists(const CompetitionData& data, const QString& group,
    const FinalsCompetition& final, const QString& tag, const RandomIndex& random)
{
    try {
        return txFinalsOpponents(data, group, TxFinalsMatch { final.groupKey, std::nullopt }, random);
    } catch (const std::exception& error) {
        logTagged(tag, QStringLiteral("finalist load failed: ") + errorText(error));
    }
    return {};
}

TxFinalsChoices loadTxFinalsChoices(
    const CompetitionData& data, const QString& group, const QString& tag, const RandomIndex& random)
{
    TxFinalsChoices choices;
    choices.opening = loadTxFinalsCompetitions(data, group, tag);
    // Without a final the message keeps its default from the struct, which says that the event has
    // no finals.
    if (!choices.opening.firstFinal) {
        return choices;
    }
    choices.finalists = loadTxFinalsFinalists(data, group, *choices.opening.firstFinal, tag, random);
    // A failed finalist read arrives here as an empty list, so it yields the same message as a
    // final with too few athletes.
    choices.message = txFinalsFieldMessage(choices.finalists);
    return choices;
}

std::optional<QString> txFinalsFieldMessage(const QList<HistoricalFinalist>& finalists)
{
    if (finalists.size() >= 7) {
        return std::nullopt;
    }
    return QStringLiteral("This final does not carry 7 athletes with per-shot data");
}

QList<TierAthlete> readRankMeAthletes(
    const CompetitionData& data, const QString& group, const QString& tier, const QString& tag)
{
    try {
        return tierAthletes(data, group, tier);
    } catch (const std::exception& error) {
        logTagged(
            tag, QStringLiteral("athlete read failed for ") + tier + QStringLiteral(": ") + errorText(error));
    }
    return {};
}

std::map<FinalsCompetitionTier, int> readGoldMedalCounts(
    const CompetitionData& data, const QString& group, const QString& tag)
{
    try {
        return goldMedalistCountsByTier(data, group);
    } catch (const std::exception& error) {
        logTagged(tag, QStringLiteral("tier counts failed: ") + errorText(error));
    }
    return {};
}

int readChampSimFieldSize(
    const CompetitionData& data, const QString& competitionId, const QString& group, const QString& tag)
{
    try {
        return championshipSimCompetitorCount(data, competitionId, group);
    } catch (const std::exception& error) {
        logTagged(tag,
            QStringLiteral("field size read failed for ") + competitionId + QStringLiteral(": ")
                + errorText(error));
    }
    // A failed read gives the same 0 as a field without entries; only the log tells them apart.
    return 0;
}

QList<HistoricalAthleteEntry> readChampSimField(
    const CompetitionData& data, const QString& competitionId, const QString& group, const QString& tag)
{
    try {
        return championshipSimField(data, competitionId, group);
    } catch (const std::exception& error) {
        logTagged(tag,
            QStringLiteral("field read failed for ") + competitionId + QStringLiteral(": ")
                + errorText(error));
    }
    return {};
}

bool champSimPasses(const ChampSimCompetition& competition, const QString& category, const QString& age)
{
    // "All" switches a filter off in this spelling only. Both sides of the category are lowered,
    // so "National" matches "national"; the age filter is used as passed and matches in lower
    // case.
    const bool categoryPasses
        = category == QStringLiteral("All") || competition.category.toLower() == category.toLower();
    const bool agePasses = age == QStringLiteral("All") || competition.ageGroup.toLower() == age;
    return categoryPasses && agePasses;
}

// The label is also the grouping key of groupCompetitionsByTierLabel, so a changed text here can
// merge or split sections. Only international and continental have a junior form: a junior
// national competition is labelled "NATIONAL / OPEN".
QString champSimTierLabel(const ChampSimCompetition& competition)
{
    const bool junior = competition.ageGroup == QStringLiteral("junior");
    const QString& category = competition.category;
    if (category == QStringLiteral("international")) {
        return junior ? QStringLiteral("INTERNATIONAL JUNIOR") : QStringLiteral("INTERNATIONAL");
    }
    if (category == QStringLiteral("continental")) {
        return junior ? QStringLiteral("CONTINENTAL JUNIOR") : QStringLiteral("CONTINENTAL");
    }
    if (category == QStringLiteral("regional")) {
        return QStringLiteral("REGIONAL");
    }
    if (category == QStringLiteral("national")) {
        return QStringLiteral("NATIONAL / OPEN");
    }
    return category.toUpper();
}

QString champSimCompetitionTitle(const ChampSimCompetition& competition)
{
    return competition.name + QStringLiteral("  -  ") + competition.city;
}

QString champSimCompetitionYear(const ChampSimCompetition& competition)
{
    // "2023-05-14" gives "2023"; a date with fewer than four characters gives an empty text rather
    // than part of a year.
    return competition.date.size() < 4 ? QString() : competition.date.left(4);
}

ChampSimKind champSimKind(const ChampSimCompetition& competition)
{
    // The order of the tests decides, and the name goes before the age group: a junior competition
    // called "World Cup" is a championship, not junior. The name tests are case-sensitive.
    if (competition.name.contains(QStringLiteral("Olympic"))) {
        return ChampSimKind::olympic;
    }
    if (competition.name.contains(QStringLiteral("Championship"))
        || competition.name.contains(QStringLiteral("World"))) {
        return ChampSimKind::championship;
    }
    if (competition.ageGroup == QStringLiteral("junior")) {
        return ChampSimKind::junior;
    }
    return ChampSimKind::other;
}

QList<std::pair<QString, QList<ChampSimCompetition>>> groupCompetitionsByTierLabel(
    const QList<ChampSimCompetition>& competitions)
{
    QList<std::pair<QString, QList<ChampSimCompetition>>> sections;
    for (const ChampSimCompetition& competition : competitions) {
        const QString key = champSimTierLabel(competition);
        auto found = std::find_if(
            sections.begin(), sections.end(), [&](const auto& section) { return section.first == key; });
        if (found == sections.end()) {
            sections.append({ key, {} });
            // append may move the list's storage, so the iterator is taken again and points at the
            // new last section.
            found = sections.end() - 1;
        }
        found->second.append(competition);
    }
    for (auto& section : sections) {
        // Dates are compared as text, which is time order for year-month-day forms with leading
        // zeros; equal dates keep their input order. From international 2021, national 2023,
        // international 2022 come INTERNATIONAL with 2022 then 2021, and NATIONAL / OPEN with
        // 2023.
        std::stable_sort(section.second.begin(), section.second.end(),
            [](const ChampSimCompetition& left, const ChampSimCompetition& right) {
                return left.date > right.date;
            });
    }
    return sections;
}

QString rankMeScoreRange(const DifficultyLevel& level)
{
    return level.maxScore
        ? QString::number(level.minScore) + QStringLiteral(" - ") + QString::number(*level.maxScore)
        : QString::number(level.minScore) + QLatin1Char('+');
}

QString rankMeTierLine(const DifficultyLevel& level, int athleteCount)
{
    return QStringLiteral("Score: ") + rankMeScoreRange(level) + QStringLiteral("  |  ")
        + QString::number(athleteCount) + QStringLiteral(" athletes");
}

} // namespace tarvex::historical
