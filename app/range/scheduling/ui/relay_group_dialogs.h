#pragma once

#include "competition/competition_records.h"
#include "range/scheduling/fair_distributor.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace tarvex::range::contest
{

// "Relay Number": a whole number of at least 1.
QCoro::Task<std::optional<int>> askRelayNumber(QWidget* context, int current);
// "Relay <n> — Schedule Day": 0 for "No day assigned", else the day.
QCoro::Task<std::optional<int>> askRelayScheduleDay(
    QWidget* context, int relayNumber, std::optional<int> current, int dayCount);
// "<name> — which event?": one button per event type.
QCoro::Task<std::optional<training::EventType>> askWhichEvent(
    QWidget* context, QString playerName, QList<training::EventType> eventTypes);
// "Select Player": a candidate found by name or BIB.
QCoro::Task<std::optional<competition::CompPlayer>> askSelectPlayer(QWidget* context, QList<competition::CompPlayer> candidates);
// "Auto-Assign Players": the lanes per relay.
QCoro::Task<std::optional<int>> askAutoAssignPlayers(
    QWidget* context, int playerCount, QString groupName, bool hasRelays);
struct AddRelayChoice {
    int targetCount = 10;
    std::optional<int> day;
};
// "Add Relay": the lanes and the day.
QCoro::Task<std::optional<AddRelayChoice>> askAddRelay(QWidget* context, int dayCount);
// "Shuffle Players": how teams are told apart.
QCoro::Task<std::optional<DistributeBy>> askShufflePlayers(QWidget* context);
// "Renumber All Relays": the first number.
QCoro::Task<std::optional<int>> askRenumberRelays(QWidget* context, int relayCount);

// Whether the player is listed for the search text of "Select Player" (lower case, not trimmed).
bool relayCandidateMatches(const competition::CompPlayer& player, const QString& text);

} // namespace tarvex::range::contest
