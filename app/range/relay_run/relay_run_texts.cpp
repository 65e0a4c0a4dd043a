/*
 * Builds the wording of the relay run and makes its small decisions: which groups fit a range, how
 * shooters are ordered for lanes, and how a relay load turned out. Everything here is a free
 * function that works from its arguments alone, with no shared state and no required order of
 * calls. Some build on others: the mismatch texts get their relay count from relaysNeeded, and the
 * already-running text takes its last word from relayStatusLabel. Absent optional values are
 * handled here, so callers can pass them straight through.
 */
#include "range/relay_run/relay_run_texts.h"

#include "competition/competition_labels.h"
#include "training/stored_names.h"

#include <algorithm>
#include <cmath>

namespace tarvex::range::contest
{

QString relayStatusLabel(competition::RelayStatus status)
{
    switch (status) {
    case competition::RelayStatus::pending:
        return QStringLiteral("Pending");
    case competition::RelayStatus::active:
        return QStringLiteral("Shooting");
    case competition::RelayStatus::completed:
        return QStringLiteral("Completed");
    }
    // Reached only by a value outside the three enumerators. The switch has no default, so a
    // compiler can still warn when a new status lacks a case.
    return QStringLiteral("Pending");
}

QString compSetupStepTitle(int step, bool relayChoicesOffered)
{
    switch (step) {
    case 0:
        return QStringLiteral("Select Competition");
    case 1:
        return relayChoicesOffered ? QStringLiteral("Select Relay") : QStringLiteral("Select Relay Group");
    case 2:
        return QStringLiteral("Scan & Connect Targets");
    case 3:
        return QStringLiteral("Review & Start");
    default:
        return QStringLiteral("Competition Setup");
    }
}

QString compSetupStepLabel(int step)
{
    // Steps are counted from 0, as in compSetupStepTitle, and shown from 1: step 3 reads "Step 4
    // of 4".
    return QStringLiteral("Step %1 of 4").arg(step + 1);
}

training::EventType groupEventType(const competition::RelayGroup& group)
{
    // A stored name that matches no event type counts as 10 m air rifle, so groupFitsRange then
    // offers such a group on a 10 m range.
    return training::tryFromValueName<training::EventType>(group.eventType)
        .value_or(training::EventType::airRifle10m);
}

bool groupFitsRange(training::EventType eventType, std::optional<shell::RangeType> range)
{
    // Without a known range nothing is filtered out and every group fits.
    if (!range) {
        return true;
    }
    const int distance = competition::eventDistance(eventType);
    switch (*range) {
    case shell::RangeType::range10m:
        return distance == 10;
    case shell::RangeType::range25m:
        return distance == 25;
    case shell::RangeType::range50m:
        return distance == 50;
    }
    return true;
}

std::optional<QString> groupWeaponLabel(const QString& eventTypeName)
{
    // The two air prefixes must be tested before the plain words: "airPistol10m" also contains
    // "Pistol" and would otherwise lose its "Air". The comparisons are case-sensitive, so
    // "rifleProne50m", with its small r, matches nothing and gets no label.
    if (eventTypeName.startsWith(QStringLiteral("airPistol"))) {
        return QStringLiteral("Air Pistol");
    }
    if (eventTypeName.startsWith(QStringLiteral("airRifle"))) {
        return QStringLiteral("Air Rifle");
    }
    if (eventTypeName.contains(QStringLiteral("Pistol"))) {
        return QStringLiteral("Pistol");
    }
    if (eventTypeName.contains(QStringLiteral("Rifle"))) {
        return QStringLiteral("Rifle");
    }
    return std::nullopt;
}

QString relayListHeadline(int relays, int days)
{
    return QStringLiteral("%1 relays across %2 %3 · tap to start")
        .arg(relays)
        .arg(days)
        .arg(days == 1 ? QStringLiteral("day") : QStringLiteral("days"));
}

QString connectSummary(int succeeded, int failed)
{
    QString text = QStringLiteral("Connected %1 %2")
                       .arg(succeeded)
                       .arg(succeeded == 1 ? QStringLiteral("target") : QStringLiteral("targets"));
    // The failure part appears only when something failed: 2 and 1 give "Connected 2 targets, 1
    // failed", 1 and 0 give "Connected 1 target".
    if (failed >= 1) {
        text += QStringLiteral(", %1 failed").arg(failed);
    }
    return text;
}

QString startCountsMessage(int started, int failed)
{
    return QStringLiteral("%1 lanes started, %2 failed").arg(started).arg(failed);
}

QString relayAlreadyRunningText(const competition::Relay& relay)
{
    return QStringLiteral("Relay %1 is already %2")
        .arg(relay.relayNumber)
        .arg(relayStatusLabel(relay.status));
}

int relaysNeeded(int players, int targets)
{
    // Guards the division below against zero and negative target counts.
    if (targets <= 0) {
        return 0;
    }
    // Integer division rounded up: 15 players on 6 targets give 20 / 6 = 3 relays, and 0 players
    // give 5 / 6 = 0.
    return (players + targets - 1) / targets;
}

MismatchTexts targetMismatchTexts(int expected, int found, int players)
{
    MismatchTexts texts;
    texts.missing = found < expected;
    // The sign is already kept in texts.missing, so the sentence needs only the size: 8 expected
    // and 6 found read "2 targets missing."
    const int difference = std::abs(expected - found);
    const QString noun = difference >= 2 ? QStringLiteral("targets") : QStringLiteral("target");
    texts.first = QStringLiteral("Expected %1 targets but found %2.\n").arg(expected).arg(found)
        + (texts.missing ? QStringLiteral("%1 %2 missing.").arg(difference).arg(noun)
                         : QStringLiteral("%1 extra %2 available.").arg(difference).arg(noun));
    // Relays are counted from the targets found, not those expected: 20 players on 6 found targets
    // make 4 relays.
    texts.second = QStringLiteral("Continuing will create %1 relays with %2 targets each (%3 players).")
                       .arg(relaysNeeded(players, found))
                       .arg(found)
                       .arg(players);
    return texts;
}

QString noRelaysText(int players, int relays, int targets)
{
    // The relay count is inserted as given, not worked out here, so it has to come from the same
    // player and target numbers, as relaysNeeded computes it.
    return QStringLiteral(
        "This relay group has no relays yet.\n\nAuto-create %1 relays for %2 players across %3 "
        "connected targets?\n\nPlayers will be assigned in BIB-number order. You can review "
        "and edit lanes on the next screen, or set relays up manually in Competition → "
        "Relays first.")
        .arg(relays)
        .arg(players)
        .arg(targets);
}

QList<competition::CompPlayer> sortPlayersForLanes(QList<competition::CompPlayer> players)
{
    // Works on the by-value parameter, so the caller's list keeps its order. Players who tie on
    // both bib and name stay in the order they came in, because the sort is stable.
    std::stable_sort(players.begin(), players.end(), [](const competition::CompPlayer& a, const competition::CompPlayer& b) {
        if (a.bibNumber.has_value() != b.bibNumber.has_value()) {
            return a.bibNumber.has_value();
        }
        // Past the first test both players have a bib or neither has, so checking a alone makes
        // both dereferences valid.
        if (a.bibNumber && *a.bibNumber != *b.bibNumber) {
            return *a.bibNumber < *b.bibNumber;
        }
        return a.name < b.name;
    });
    return players;
}

QString startButtonLabel(const std::optional<competition::Relay>& selected, const QList<competition::Relay>& relays)
{
    if (selected) {
        return QStringLiteral("START RELAY %1").arg(selected->relayNumber);
    }
    // With one relay or none there is nothing to number, so the button speaks of the competition
    // as a whole.
    if (relays.size() < 2) {
        return QStringLiteral("START COMPETITION");
    }
    return QStringLiteral("START RELAY 1 OF %1").arg(relays.size());
}

RelayLoadOutcome classifyRelayLoad(const range::RelayLoadResult& result)
{
    // Live lanes decide first whether the relay can go on at all; failures then separate a full
    // start from a partial one, or a failed start from one where nothing was tried.
    if (!result.liveLanes.isEmpty()) {
        return result.failures.isEmpty() ? RelayLoadOutcome::goLive : RelayLoadOutcome::confirmPartial;
    }
    return result.failures.isEmpty() ? RelayLoadOutcome::blockedNothingStarted
                                     : RelayLoadOutcome::blockedAllFailed;
}

bool useDecimalDisplay(const std::optional<competition::Competition>& competition, const std::optional<competition::CompEvent>& event)
{
    // Either record missing gives false, and the tests for presence come first so that neither
    // empty optional is dereferenced.
    return competition && event && event->ruleSet != competition::RuleSet::nr
        && event->eventType == training::EventType::airRifle10m && competition->useDecimalScoringForAR;
}

QString formatResultScore(double totalScore, double decimalScore, bool decimalDisplay)
{
    const QString decimal = QString::number(decimalScore, 'f', 1);
    if (decimalDisplay) {
        return decimal;
    }
    // The cast drops any fraction of the total instead of rounding it, while the decimal score is
    // rounded to one place.
    return QStringLiteral("%1 (%2)").arg(static_cast<qint64>(totalScore)).arg(decimal);
}

QString paddedBib(std::optional<int> bib)
{
    // Three is a minimum width: 7 becomes "007", while 1234 stays "1234".
    return bib ? QStringLiteral("%1").arg(*bib, 3, 10, QLatin1Char('0')) : QString();
}

// "Day 2 · 09:30 · 60 Shot Match"; a relay not yet planned says so instead of question marks.
QString relayWhenLine(const competition::Relay& relay, const QString& mode)
{
    QStringList parts;
    if (relay.scheduledDay) {
        parts << QStringLiteral("Day %1").arg(*relay.scheduledDay);
    }
    // A missing time and an empty one are treated alike.
    if (!relay.scheduledTime.value_or(QString()).isEmpty()) {
        parts << *relay.scheduledTime;
    }
    // Must run before the mode is added, otherwise a relay with a mode but no day or time would
    // never say "Not scheduled".
    if (parts.isEmpty()) {
        parts << QStringLiteral("Not scheduled");
    }
    if (!mode.isEmpty()) {
        parts << mode;
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace tarvex::range::contest
