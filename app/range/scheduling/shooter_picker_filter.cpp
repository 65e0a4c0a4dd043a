/*
 * Supplies a shooter picker with its list, its filter choices and its labels.
 * unplacedShooterInputs bundles the shooters with their event types and rule sets, and the other
 * functions read that bundle without changing it. The choices are drawn from the whole bundle, not
 * from the filtered list, so setting one filter does not shrink the others.
 */
#include "range/scheduling/shooter_picker_filter.h"

#include "competition/competition_labels.h"
#include "training/stored_names.h"

#include <algorithm>

namespace tarvex::range::contest
{

using training::EventType;

// Shooters in the placed set are dropped for good: they add no filter choices and are not counted
// as hidden. This differs from shooters with a relay, which stay in the bundle and are hidden only
// by the filter.
ShooterPickerInputs unplacedShooterInputs(const QList<competition::MovableShooter>& shooters, const QSet<QString>& placed,
    const QHash<QString, QList<training::EventType>>& eventTypesByPlayer,
    const QHash<QString, QSet<competition::RuleSet>>& ruleSetsByPlayer, int referenceYear)
{
    ShooterPickerInputs inputs;
    for (const competition::MovableShooter& shooter : shooters) {
        if (!placed.contains(shooter.player.id)) {
            inputs.shooters.append(shooter);
        }
    }
    inputs.eventTypesByPlayer = eventTypesByPlayer;
    inputs.ruleSetsByPlayer = ruleSetsByPlayer;
    inputs.referenceYear = referenceYear;
    return inputs;
}

QList<EventType> shooterWeaponOptions(const ShooterPickerInputs& inputs)
{
    QList<EventType> options;
    for (const competition::MovableShooter& shooter : inputs.shooters) {
        // A player without an entry yields an empty list, and so adds no choice here and fails any
        // weapon filter in visibleShooters.
        for (const EventType type : inputs.eventTypesByPlayer.value(shooter.player.id)) {
            if (!options.contains(type)) {
                options.append(type);
            }
        }
    }
    // Without the sort the order would depend on which shooter comes first.
    std::sort(options.begin(), options.end(),
        [](EventType a, EventType b) { return competition::eventTypeShortCode(a) < competition::eventTypeShortCode(b); });
    return options;
}

QList<competition::RuleSet> shooterRuleOptions(const ShooterPickerInputs& inputs)
{
    QList<competition::RuleSet> options;
    // Walking the rule sets on the outside fixes their order, and stopping at the first shooter
    // who has one keeps each rule set from being listed twice.
    for (const competition::RuleSet rule : training::allValues<competition::RuleSet>()) {
        for (const competition::MovableShooter& shooter : inputs.shooters) {
            if (inputs.ruleSetsByPlayer.value(shooter.player.id).contains(rule)) {
                options.append(rule);
                break;
            }
        }
    }
    return options;
}

QList<competition::ParticipantCategory> shooterCategoryOptions(const ShooterPickerInputs& inputs)
{
    // The set removes duplicates but has no fixed order, so the result is read back in the order
    // of allValues.
    QSet<competition::ParticipantCategory> present;
    for (const competition::MovableShooter& shooter : inputs.shooters) {
        present.insert(competition::categoryForPlayer(shooter.player, inputs.referenceYear));
    }
    QList<competition::ParticipantCategory> options;
    for (const competition::ParticipantCategory category : training::allValues<competition::ParticipantCategory>()) {
        if (present.contains(category)) {
            options.append(category);
        }
    }
    return options;
}

// Counts every shooter who has a relay, whatever the query and the other filters say: with three
// such shooters the count is 3 even if the query matches just one.
int hiddenElsewhereCount(const ShooterPickerInputs& inputs, const ShooterPickerFilter& filter)
{
    if (filter.showAssignedElsewhere) {
        return 0;
    }
    return static_cast<int>(std::count_if(inputs.shooters.cbegin(), inputs.shooters.cend(),
        [](const competition::MovableShooter& shooter) { return shooter.relayId.has_value(); }));
}

// A shooter must pass every filter that is set; an unset one lets all through. The input order is
// kept.
QList<competition::MovableShooter> visibleShooters(const ShooterPickerInputs& inputs, const ShooterPickerFilter& filter)
{
    const QString q = filter.query.trimmed().toLower();
    QList<competition::MovableShooter> visible;
    for (const competition::MovableShooter& shooter : inputs.shooters) {
        const competition::CompPlayer& player = shooter.player;
        if (!filter.showAssignedElsewhere && shooter.relayId) {
            continue;
        }
        if (filter.weapon && !inputs.eventTypesByPlayer.value(player.id).contains(*filter.weapon)) {
            continue;
        }
        if (filter.ruleSet && !inputs.ruleSetsByPlayer.value(player.id).contains(*filter.ruleSet)) {
            continue;
        }
        // Uses the same function and year as shooterCategoryOptions, so that each category offered
        // there finds at least one shooter when it is the only filter and relays are not hidden.
        if (filter.category && competition::categoryForPlayer(player, inputs.referenceYear) != *filter.category) {
            continue;
        }
        // The query may match anywhere in the name or in the digits of the bib, so "12" finds bibs
        // 12, 112 and 120. A shooter without a bib can be found by name only.
        if (!q.isEmpty() && !player.name.toLower().contains(q)
            && !(player.bibNumber && QString::number(*player.bibNumber).contains(q))) {
            continue;
        }
        visible.append(shooter);
    }
    return visible;
}

// Bib 12 on relay 3, lane 5 gives "BIB 12 - on Relay 3 - L5". The lane is shown only along with a
// relay number, and with neither bib nor relay the text is empty.
QString shooterPickerSubtitle(const competition::MovableShooter& shooter)
{
    QStringList parts;
    if (shooter.player.bibNumber) {
        parts.append(QStringLiteral("BIB %1").arg(*shooter.player.bibNumber));
    }
    if (shooter.relayNumber) {
        QString relay = QStringLiteral("on Relay %1").arg(*shooter.relayNumber);
        if (shooter.laneNumber) {
            relay += QStringLiteral(" - L%1").arg(*shooter.laneNumber);
        }
        parts.append(relay);
    }
    return parts.join(QStringLiteral(" - "));
}

// Zero, which hiddenElsewhereCount also gives while those shooters are shown, leaves the number
// out; 3 gives "Assigned elsewhere (3)".
QString assignedElsewhereLabel(int hidden)
{
    return hidden == 0 ? QStringLiteral("Assigned elsewhere")
                       : QStringLiteral("Assigned elsewhere (%1)").arg(hidden);
}

} // namespace tarvex::range::contest
