/*
 * Keeps the ordering, ranking and filtering rules of the match views as free functions that work
 * on the lists and values passed in, with no shared state and no widgets. listedMatches() filters
 * and then sorts its own result. visibleMatches() only filters and keeps the order it is given, so
 * its caller sorts with compareMatches() beforehand.
 */
#include "range/competition_ui/match_views.h"

#include "competition/competition_labels.h"
#include "training/stored_names.h"

#include <algorithm>

namespace tarvex::range::contest
{

QString scoreText(bool useDecimal, double totalScore, double totalDecimalScore)
{
    if (useDecimal) {
        return QString::number(totalDecimalScore, 'f', 1);
    }
    return QStringLiteral("%1 (%2)").arg(qint64(totalScore)).arg(QString::number(totalDecimalScore, 'f', 1));
}

QList<Json> leaderboardOrder(QList<Json> fired, competition::RuleSet ruleSet)
{
    const char* total = ruleSet == competition::RuleSet::nr ? "totalScore" : "totalDecimalScore";
    std::stable_sort(fired.begin(), fired.end(), [total](const Json& a, const Json& b) {
        const double ta = competition::rowNumber(a, total);
        const double tb = competition::rowNumber(b, total);
        // Inner tens count only between equal totals: 590.1 with 20 of them goes before 590.1 with
        // 15, but after 590.2 with none. Rows equal in both keep their incoming order, as the sort
        // is stable.
        if (ta != tb) {
            return ta > tb;
        }
        return competition::rowNumber(a, "innerTens") > competition::rowNumber(b, "innerTens");
    });
    return fired;
}

QList<int> resultRanks(const QList<Json>& shown)
{
    QList<int> ranks;
    int place = 0;
    for (const Json& row : shown) {
        if (competition::rowText(row, "status") == QLatin1String("dnf")) {
            // A "dnf" row takes no place and does not use one up: finished, dnf, finished gives 1,
            // 0, 2. Equal scores still get successive places, so the list must already be in
            // ranking order.
            ranks << 0;
        } else {
            ranks << ++place;
        }
    }
    return ranks;
}

QList<competition::CompEvent> listedMatches(const QList<competition::CompEvent>& events, const QHash<QString, int>& registrationCounts,
    const MatchListFilter& filter)
{
    QList<competition::CompEvent> listed;
    const QString q = filter.searchText.toLower();
    for (const competition::CompEvent& event : events) {
        // An event id without an entry counts as 0, so an event nobody registered for is dropped
        // even if the other filters fit.
        if (registrationCounts.value(event.id) <= 0
            || (filter.eventType && event.eventType != *filter.eventType)
            || (filter.ruleSet && event.ruleSet != *filter.ruleSet)
            || (filter.gender && event.gender != *filter.gender)) {
            continue;
        }
        if (!q.isEmpty() && !event.matchNumber.value_or(QString()).toLower().contains(q)
            && !competition::compEventTitle(event).toLower().contains(q)) {
            continue;
        }
        listed << event;
    }
    std::stable_sort(listed.begin(), listed.end(), [](const competition::CompEvent& a, const competition::CompEvent& b) {
        // Numbers compare as text, so "10" goes before "9". An event without a number compares as
        // empty and comes first here, whereas compareMatches() puts it behind the digits.
        return a.matchNumber.value_or(QString()) < b.matchNumber.value_or(QString());
    });
    return listed;
}

bool compareMatches(const competition::CompEvent& a, const competition::CompEvent& b)
{
    const QString na = a.matchNumber.value_or(QStringLiteral("zzzz"));
    const QString nb = b.matchNumber.value_or(QStringLiteral("zzzz"));
    // Two events without a number both become "zzzz", so they tie here and are ordered by title.
    if (na != nb) {
        return na < nb;
    }
    return competition::compEventTitle(a) < competition::compEventTitle(b);
}

QList<competition::CompEvent> visibleMatches(const QList<competition::CompEvent>& events, const QHash<QString, int>& registrationCounts,
    bool hideEmpty, MatchesFilterKey key, const QString& searchText)
{
    QList<competition::CompEvent> visible;
    const QString q = searchText.toLower();
    for (const competition::CompEvent& event : events) {
        if (hideEmpty && registrationCounts.value(event.id) <= 0) {
            continue;
        }
        const QString code = competition::eventTypeShortCode(event.eventType);
        const QString name = training::valueName(event.eventType);
        bool kept = true;
        switch (key) {
        case MatchesFilterKey::all:
            break;
        case MatchesFilterKey::ar:
            // Either the short code or the stored name is enough, and both tests are
            // case-sensitive. An event whose name contains "Rifle" is kept whatever its code.
            kept = code.contains(QLatin1String("AR")) || name.contains(QLatin1String("Rifle"));
            break;
        case MatchesFilterKey::ap:
            kept = code.contains(QLatin1String("AP")) || name.contains(QLatin1String("Pistol"));
            break;
        case MatchesFilterKey::issf:
            kept = event.ruleSet == competition::RuleSet::issf;
            break;
        case MatchesFilterKey::nr:
            kept = event.ruleSet == competition::RuleSet::nr;
            break;
        }
        if (!kept) {
            continue;
        }
        // The search also looks in the short label, which listedMatches() does not. Both sides are
        // in lower case, so case does not matter, and an empty search keeps everything.
        if (!q.isEmpty() && !event.matchNumber.value_or(QString()).toLower().contains(q)
            && !competition::compEventTitle(event).toLower().contains(q)
            && !competition::compEventShortLabel(event).toLower().contains(q)) {
            continue;
        }
        visible << event;
    }
    return visible;
}

} // namespace tarvex::range::contest
