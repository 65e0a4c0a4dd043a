#pragma once

#include "competition/competition_records.h"
#include "competition/competition_repository.h"
#include "training/event_type.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class QWidget;

namespace tarvex::range
{

// What the late-join picker is opened with.
struct ShooterPickerInput {
    QList<competition::MovableShooter> shooters;
    QHash<QString, QList<training::EventType>> eventTypesByPlayer;
    QHash<QString, QSet<competition::RuleSet>> ruleSetsByPlayer;
    int referenceYear = 0;
};

// The picker's answer: the shooter and, when one was chosen, the event type.
struct ShooterPick {
    competition::MovableShooter shooter;
    std::optional<training::EventType> eventType;
};

// Pages of the competition dashboard that other modules provide. The application owns one and
// hands it to the modules' registrations, which put their builders in, and to the dashboard;
// while a slot is empty (or no pages were handed over) the dashboard opens the shell's "<Name> is
// not available yet." page in its place.
struct CompetitionDashboardPages {
    // The next relay's preparation view for the relay group and the active lanes, shown in a tall
    // sheet ("Next relay").
    std::function<QWidget*(const QString& relayGroupId, const QList<int>& activeLanes)> nextRelayView;
    // The late-join picker over the window of context ("Shooter picker"); none when nothing was chosen.
    std::function<QCoro::Task<std::optional<ShooterPick>>(QWidget* context, ShooterPickerInput input)>
        shooterPicker;
    // The screen that replaces the dashboard once a relay has ended ("Relay results").
    std::function<QWidget*(const competition::Competition& competition, const competition::Relay& relay)>
        relayResults;
    // The range dashboard's "Practice Finals": opens the practice finals home's finals list over the
    // dashboard ("Practice finals").
    std::function<void(QWidget* dashboard)> practiceFinals;
    // The range dashboard's "TX Academy History": the list of the saved simulation runs over the
    // dashboard ("TX Academy history").
    std::function<void(QWidget* dashboard)> academyHistory;
};

// The next-relay sheet over the window of context (or the not-available page on its navigator).
void openNextRelaySheet(const CompetitionDashboardPages* pages, QWidget* context, const QString& relayGroupId,
    const QList<int>& activeLanes);
QCoro::Task<std::optional<ShooterPick>> pickLateJoinShooter(
    const CompetitionDashboardPages* pages, QWidget* context, ShooterPickerInput input);
QWidget* buildRelayResultsScreen(const CompetitionDashboardPages* pages,
    const competition::Competition& competition, const competition::Relay& relay);

} // namespace tarvex::range
