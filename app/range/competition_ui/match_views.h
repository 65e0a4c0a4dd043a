#pragma once

#include "competition/competition_records.h"
#include "competition/exchange/results_exports.h"
#include "platform/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tarvex::range::contest
{

// "580.3" with decimal scores, else "572 (590.1)".
QString scoreText(bool useDecimal, double totalScore, double totalDecimalScore);

// The leaderboard's fired rows in the event's ranking: NR by integer total, else by decimal total,
// then by inner tens (as getMatchResults ranks them).
QList<Json> leaderboardOrder(QList<Json> fired, competition::RuleSet ruleSet);

// Places of shown result rows: 0 for "dnf", else the count of non-"dnf" rows up to this one.
QList<int> resultRanks(const QList<Json>& shown);

// The match list: events with registrations, through the filters and the search, by match number.
struct MatchListFilter {
    std::optional<training::EventType> eventType;
    std::optional<competition::RuleSet> ruleSet;
    std::optional<competition::Gender> gender;
    QString searchText;
};
QList<competition::CompEvent> listedMatches(const QList<competition::CompEvent>& events, const QHash<QString, int>& registrationCounts,
    const MatchListFilter& filter);

// The Matches screen's order: match numbers as text ("zzzz" without one), then titles.
bool compareMatches(const competition::CompEvent& a, const competition::CompEvent& b);
enum class MatchesFilterKey { all, ar, ap, issf, nr };
QList<competition::CompEvent> visibleMatches(const QList<competition::CompEvent>& events, const QHash<QString, int>& registrationCounts,
    bool hideEmpty, MatchesFilterKey key, const QString& searchText);

} // namespace tarvex::range::contest
