#pragma once

#include "competition/competition_repository.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace tarvex::competition
{

// What a shooter picker is opened with; it reads nothing else.
struct ShooterPickerInputs {
    QList<MovableShooter> shooters;
    QHash<QString, QList<training::EventType>> eventTypesByPlayer;
    QHash<QString, QSet<RuleSet>> ruleSetsByPlayer;
    int referenceYear = 0;
};

struct ShooterPickerFilter {
    std::optional<training::EventType> weapon;
    std::optional<RuleSet> ruleSet;
    std::optional<ParticipantCategory> category;
    QString query;
    bool showAssignedElsewhere = false;
};

struct ShooterPick {
    MovableShooter shooter;
    std::optional<training::EventType> eventType;
};

// The picker's inputs for the shooters whose player id is not in placed.
ShooterPickerInputs unplacedShooterInputs(const QList<MovableShooter>& shooters, const QSet<QString>& placed,
    const QHash<QString, QList<training::EventType>>& eventTypesByPlayer,
    const QHash<QString, QSet<RuleSet>>& ruleSetsByPlayer, int referenceYear);
// Every event type any shooter may shoot, each once, by short code.
QList<training::EventType> shooterWeaponOptions(const ShooterPickerInputs& inputs);
// issf before nr, those that occur.
QList<RuleSet> shooterRuleOptions(const ShooterPickerInputs& inputs);
// The shooters' categories in declared order.
QList<ParticipantCategory> shooterCategoryOptions(const ShooterPickerInputs& inputs);
// The shooters on a pending relay hidden by the filter.
int hiddenElsewhereCount(const ShooterPickerInputs& inputs, const ShooterPickerFilter& filter);
QList<MovableShooter> visibleShooters(const ShooterPickerInputs& inputs, const ShooterPickerFilter& filter);
// "BIB 42 - on Relay 3 - L6", the parts that apply.
QString shooterPickerSubtitle(const MovableShooter& shooter);
// "Assigned elsewhere" or "Assigned elsewhere (5)".
QString assignedElsewhereLabel(int hidden);

} // namespace tarvex::competition
