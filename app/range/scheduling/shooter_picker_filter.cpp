#include "range/scheduling/shooter_picker_filter.h"

#include "competition/competition_labels.h"
#include "training/stored_names.h"

#include <algorithm>

namespace tarvex::competition
{

using training::EventType;

ShooterPickerInputs unplacedShooterInputs(const QList<MovableShooter>& shooters, const QSet<QString>& placed,
    const QHash<QString, QList<training::EventType>>& eventTypesByPlayer,
    const QHash<QString, QSet<RuleSet>>& ruleSetsByPlayer, int referenceYear)
{
    ShooterPickerInputs inputs;
    for (const MovableShooter& shooter : shooters) {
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
    for (const MovableShooter& shooter : inputs.shooters) {
        for (const EventType type : inputs.eventTypesByPlayer.value(shooter.player.id)) {
            if (!options.contains(type)) {
                options.append(type);
            }
        }
    }
    std::sort(options.begin(), options.end(),
        [](EventType a, EventType b) { return eventTypeShortCode(a) < eventTypeShortCode(b); });
    return options;
}

QList<RuleSet> shooterRuleOptions(const ShooterPickerInputs& inputs)
{
    QList<RuleSet> options;
    for (const RuleSet rule : training::allValues<RuleSet>()) {
        for (const MovableShooter& shooter : inputs.shooters) {
            if (inputs.ruleSetsByPlayer.value(shooter.player.id).contains(rule)) {
                options.append(rule);
                break;
            }
        }
    }
    return options;
}

QList<ParticipantCategory> shooterCategoryOptions(const ShooterPickerInputs& inputs)
{
    QSet<ParticipantCategory> present;
    for (const MovableShooter& shooter : inputs.shooters) {
        present.insert(categoryForPlayer(shooter.player, inputs.referenceYear));
    }
    QList<ParticipantCategory> options;
    for (const ParticipantCategory category : training::allValues<ParticipantCategory>()) {
        if (present.contains(category)) {
            options.append(category);
        }
    }
    return options;
}

int hiddenElsewhereCount(const ShooterPickerInputs& inputs, const ShooterPickerFilter& filter)
{
    if (filter.showAssignedElsewhere) {
        return 0;
    }
    return static_cast<int>(std::count_if(inputs.shooters.cbegin(), inputs.shooters.cend(),
        [](const MovableShooter& shooter) { return shooter.relayId.has_value(); }));
}

QList<MovableShooter> visibleShooters(const ShooterPickerInputs& inputs, const ShooterPickerFilter& filter)
{
    const QString q = filter.query.trimmed().toLower();
    QList<MovableShooter> visible;
    for (const MovableShooter& shooter : inputs.shooters) {
        const CompPlayer& player = shooter.player;
        if (!filter.showAssignedElsewhere && shooter.relayId) {
            continue;
        }
        if (filter.weapon && !inputs.eventTypesByPlayer.value(player.id).contains(*filter.weapon)) {
            continue;
        }
        if (filter.ruleSet && !inputs.ruleSetsByPlayer.value(player.id).contains(*filter.ruleSet)) {
            continue;
        }
        if (filter.category && categoryForPlayer(player, inputs.referenceYear) != *filter.category) {
            continue;
        }
        if (!q.isEmpty() && !player.name.toLower().contains(q)
            && !(player.bibNumber && QString::number(*player.bibNumber).contains(q))) {
            continue;
        }
        visible.append(shooter);
    }
    return visible;
}

QString shooterPickerSubtitle(const MovableShooter& shooter)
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

QString assignedElsewhereLabel(int hidden)
{
    return hidden == 0 ? QStringLiteral("Assigned elsewhere")
                       : QStringLiteral("Assigned elsewhere (%1)").arg(hidden);
}

} // namespace tarvex::competition
