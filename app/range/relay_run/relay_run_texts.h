#pragma once

#include "competition/competition_records.h"
#include "range/controller/comp_session.h"
#include "shell/range_type.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::range::contest
{

// "Pending", "Shooting", "Completed".
QString relayStatusLabel(competition::RelayStatus status);
// The wizard's app-bar title of a step (0 to 3).
QString compSetupStepTitle(int step, bool relayChoicesOffered);
// "Step <n> of 4".
QString compSetupStepLabel(int step);
// The event type of a relay group's stored name; airRifle10m when it names none.
training::EventType groupEventType(const competition::RelayGroup& group);
// Whether a group of the event type is shot on a range of the type.
bool groupFitsRange(training::EventType eventType, std::optional<shell::RangeType> range);
// "Air Pistol", "Air Rifle", "Pistol", "Rifle" or none, from the stored event type name.
std::optional<QString> groupWeaponLabel(const QString& eventTypeName);
// "<N> relays across <D> day(s) · tap to start".
QString relayListHeadline(int relays, int days);
// "Connected <s> target(s)[, <f> failed]".
QString connectSummary(int succeeded, int failed);
// "<started> lanes started, <failed> failed".
QString startCountsMessage(int started, int failed);
// "Relay <n> is already <status>".
QString relayAlreadyRunningText(const competition::Relay& relay);
// "Day 2 · 09:30 · 60 Shot Match": the relay's day, time and match type; "Not scheduled" in place of a
// day and time it does not have yet.
QString relayWhenLine(const competition::Relay& relay, const QString& mode);

struct MismatchTexts {
    bool missing = false;
    QString first;
    QString second;
};
MismatchTexts targetMismatchTexts(int expected, int found, int players);
QString noRelaysText(int players, int relays, int targets);
// Players divided by targets, rounded up; 0 without targets.
int relaysNeeded(int players, int targets);

// By bib number, players without one last; equal bibs and players without one by name.
QList<competition::CompPlayer> sortPlayersForLanes(QList<competition::CompPlayer> players);

// The START button of the review step.
QString startButtonLabel(const std::optional<competition::Relay>& selected, const QList<competition::Relay>& relays);

enum class RelayLoadOutcome { goLive, confirmPartial, blockedAllFailed, blockedNothingStarted };
RelayLoadOutcome classifyRelayLoad(const range::RelayLoadResult& result);

// True for an ISSF 10 m air rifle event of a competition that scores air rifle in decimals.
bool useDecimalDisplay(const std::optional<competition::Competition>& competition, const std::optional<competition::CompEvent>& event);
// "589.3" with decimal display, else "567 (589.3)".
QString formatResultScore(double totalScore, double decimalScore, bool decimalDisplay);
// "007"; empty without a number.
QString paddedBib(std::optional<int> bib);

} // namespace tarvex::range::contest
