#pragma once

#include "competition/competition_repository.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace tarvex::range::contest
{

// What a shooter picker is opened with; it reads nothing else.
struct ShooterPickerInputs {
    QList<competition::MovableShooter> shooters;
    QHash<QString, QList<training::EventType>> eventTypesByPlayer;
    QHash<QString, QSet<competition::RuleSet>> ruleSetsByPlayer;
    int referenceYear = 0;
};

struct ShooterPickerFilter {
    std::optional<training::EventType> weapon;
    std::optional<competition::RuleSet> ruleSet;
    std::optional<competition::ParticipantCategory> category;
    QString query;
    bool showAssignedElsewhere = false;
};

struct ShooterPick {
    competition::MovableShooter shooter;
    std::optional<training::EventType> eventType;
};

// The picker's inputs for the shooters whose player id is not in placed.
ShooterPickerInputs unplacedShooterInputs(const QList<competition::MovableShooter>& shooters, const QSet<QString>& placed,
    const QHash<QString, QList<training::EventType>>& eventTypesByPlayer,
    const QHash<QString, QSet<competition::RuleSet>>& ruleSetsByPlayer, int referenceYear);
// Every event type any shooter may shoot, each once, by short code.
QList<training::EventType> shooterWeaponOptions(const ShooterPickerInputs& inputs);
// issf before nr, those that occur.
QList<competition::RuleSet> shooterRuleOptions(const ShooterPickerInputs& inputs);
// The shooters' categories in declared order.
QList<competition::ParticipantCategory> shooterCategoryOptions(const ShooterPickerInputs& inputs);
// The shooters on a pending relay hidden by the filter.
int hiddenElsewhereCount(const ShooterPickerInputs& inputs, const ShooterPickerFilter& filter);
QList<competition::MovableShooter> visibleShooters(const ShooterPickerInputs& inputs, const ShooterPickerFilter& filter);
// "BIB 42 - on Relay 3 - L6", the parts that apply.
QString shooterPickerSubtitle(const competition::MovableShooter& shooter);
// "Assigned elsewhere" or "Assigned elsewhere (5)".
QString assignedElsewhereLabel(int hidden);

} // namespace tarvex::range::contest
