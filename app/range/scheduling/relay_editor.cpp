/*
 * Holds the placements of one relay in memory, each a shooter, an event and a target number, and
 * writes them to the repository in a single call. Loading comes first: it fills the shooter pool
 * and, for an existing relay, rebuilds its entries from stored assignments. Edits then go through
 * the add, change and remove methods, which refuse a taken number, keep the list sorted by target
 * and signal changes. Saving validates the list, turns it into assignment rows and hands them
 * over. The asynchronous methods recheck after their waits that the editor still exists.
 */
#include "range/scheduling/relay_editor.h"

#include <QDate>
#include <QSet>

#include <algorithm>

namespace tarvex::range::contest
{

using training::EventType;

int nextTargetNumber(const QList<RelayEditorEntry>& entries)
{
    // Starting from 0 makes an empty list give 1. With targets 2 and 5 the result is 6, not the
    // free 3.
    int highest = 0;
    for (const RelayEditorEntry& entry : entries) {
        highest = std::max(highest, entry.targetNumber);
    }
    return highest + 1;
}

// Compares target numbers only; neither their range nor a shooter entered twice is looked at.
// saveRelay() takes an empty result as permission to write.
QString validateRelayEntries(const QList<RelayEditorEntry>& entries)
{
    if (entries.isEmpty()) {
        return QStringLiteral("Add at least one shooter.");
    }
    QSet<int> seen;
    for (const RelayEditorEntry& entry : entries) {
        if (seen.contains(entry.targetNumber)) {
            return QStringLiteral("Two shooters share a target number \u2014 fix the duplicates.");
        }
        seen.insert(entry.targetNumber);
    }
    return {};
}

int competitionReferenceYear(const competition::Competition& competition)
{
    // Validity is tested first because an invalid QDate reports year 0.
    return competition.startDate.isValid() ? competition.startDate.date().year()
                                           : QDate::currentDate().year();
}

RelayEditor::RelayEditor(competition::CompetitionRepository& repository, competition::Competition competition, competition::RelayGroup group,
    std::optional<competition::Relay> relay, QObject* parent)
    : QObject(parent)
    , m_repository(&repository)
    , m_competition(std::move(competition))
    , m_group(std::move(group))
    , m_relay(std::move(relay))
{
}

QCoro::Task<> RelayEditor::loadRelayEditorData()
{
    // The object can be destroyed while the coroutine waits. This pointer lives in the coroutine
    // frame and turns null then, so it has to be tested after a co_await before a member is
    // touched.
    QPointer<RelayEditor> self(this);
    if (!m_repository) {
        co_return;
    }
    const QString competitionId = m_competition.id;
    QList<competition::MovableShooter> shooters = co_await m_repository->getMovableShootersForCompetition(competitionId);
    if (!self || !m_repository) {
        co_return;
    }
    QHash<QString, QList<EventType>> available
        = co_await m_repository->getAvailableEventTypesByPlayer(competitionId);
    if (!self || !m_repository) {
        co_return;
    }
    QHash<QString, QSet<competition::RuleSet>> ruleSets
        = co_await m_repository->getRegisteredRuleSetsByPlayer(competitionId);
    if (!self || !m_repository) {
        co_return;
    }
    // Built in a local list, so leaving early at one of the checks keeps the fields as they were.
    QList<RelayEditorEntry> entries;
    if (m_relay) {
        const QString relayId = m_relay->id;
        const QList<competition::Assignment> assignments = co_await m_repository->getAssignmentsForRelay(relayId);
        if (!self) {
            co_return;
        }
        // Indexed by player id so that each assignment below needs one lookup instead of a scan of
        // the shooters.
        QHash<QString, competition::MovableShooter> byPlayer;
        for (const competition::MovableShooter& shooter : shooters) {
            byPlayer.insert(shooter.player.id, shooter);
        }
        for (const competition::Assignment& assignment : assignments) {
            const auto found = byPlayer.constFind(assignment.playerId);
            if (found == byPlayer.constEnd()) {
                continue;
            }
            const QList<EventType> types = available.value(assignment.playerId);
            // The assignment's own event wins, then the first one available to the player, and
            // airRifle10m only when that list is empty too.
            const EventType type = assignment.eventType.value_or(types.value(0, EventType::airRifle10m));
            entries.append(RelayEditorEntry { assignment.laneNumber, *found, type });
        }
    }
    // All fields are replaced without a wait in between, so a slot connected to changed() sees
    // shooters, events and entries from the same load.
    m_shooters = std::move(shooters);
    m_availableEventTypes = std::move(available);
    m_ruleSets = std::move(ruleSets);
    m_entries = std::move(entries);
    sortEntries();
    m_loading = false;
    Q_EMIT changed();
}

ShooterPickerInputs RelayEditor::pickerInputs() const
{
    QSet<QString> placed;
    for (const RelayEditorEntry& entry : m_entries) {
        placed.insert(entry.shooter.player.id);
    }
    return unplacedShooterInputs(
        m_shooters, placed, m_availableEventTypes, m_ruleSets, competitionReferenceYear(m_competition));
}

// A player with no available event, or with two or more, yields nothing unless the pick names one;
// the caller must then get the event another way.
std::optional<EventType> RelayEditor::eventTypeForPick(const ShooterPick& pick) const
{
    if (pick.eventType) {
        return pick.eventType;
    }
    const QList<EventType> types = m_availableEventTypes.value(pick.shooter.player.id);
    if (types.size() == 1) {
        return types.first();
    }
    return std::nullopt;
}

// The entry at exceptIndex is left out so that it does not collide with itself. addEntry() passes
// -1, which matches no index, so every entry counts.
bool RelayEditor::laneUsedByOther(int targetNumber, int exceptIndex) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (i != exceptIndex && m_entries[i].targetNumber == targetNumber) {
            return true;
        }
    }
    return false;
}

QString RelayEditor::addEntry(const competition::MovableShooter& shooter, EventType eventType, int targetNumber)
{
    // A number below 1 changes nothing, gives no text and emits no signal.
    if (targetNumber < 1) {
        return {};
    }
    if (laneUsedByOther(targetNumber, -1)) {
        return QStringLiteral("Lane %1 is already used.").arg(targetNumber);
    }
    m_entries.append(RelayEditorEntry { targetNumber, shooter, eventType });
    sortEntries();
    Q_EMIT changed();
    return {};
}

// The index is a position in entries(). Sorting can move the entry, so the index must not be
// reused: with targets 1, 2 and 3, changing index 0 to 5 puts that entry at index 2.
QString RelayEditor::changeTargetNumber(int index, int targetNumber)
{
    if (index < 0 || index >= m_entries.size() || targetNumber < 1) {
        return {};
    }
    if (laneUsedByOther(targetNumber, index)) {
        return QStringLiteral("Lane %1 is already used.").arg(targetNumber);
    }
    m_entries[index].targetNumber = targetNumber;
    sortEntries();
    Q_EMIT changed();
    return {};
}

void RelayEditor::removeEntry(int index)
{
    if (index >= 0 && index < m_entries.size()) {
        m_entries.removeAt(index);
        Q_EMIT changed();
    }
}

// Must run after an insertion or a number change; a removal keeps the order by itself.
void RelayEditor::sortEntries()
{
    std::stable_sort(m_entries.begin(), m_entries.end(),
        [](const RelayEditorEntry& a, const RelayEditorEntry& b) { return a.targetNumber < b.targetNumber; });
}

QCoro::Task<QString> RelayEditor::saveRelay()
{
    const QString invalid = validateRelayEntries(m_entries);
    if (!invalid.isEmpty()) {
        co_return invalid;
    }
    if (m_saving) {
        co_return {};
    }
    if (!m_repository) {
        co_return QStringLiteral("Save failed: the competition data are not available");
    }
    QPointer<RelayEditor> self(this);
    m_saving = true;
    Q_EMIT changed();
    // The rows are copied from the entries before the wait, so edits made while the repository
    // works do not reach this save.
    QList<competition::Assignment> rows;
    for (const RelayEditorEntry& entry : m_entries) {
        competition::Assignment assignment;
        assignment.playerId = entry.shooter.player.id;
        assignment.laneNumber = entry.targetNumber;
        assignment.bibNumber = entry.shooter.player.bibNumber;
        assignment.eventType = entry.eventType;
        rows.append(assignment);
    }
    const QString groupId = m_group.id;
    const std::optional<competition::Relay> relay = m_relay;
    const competition::RelayEditSave saved = co_await m_repository->saveRelayEntries(groupId, relay, rows);
    if (!self) {
        co_return {};
    }
    // A missing relay in the result is the failure signal. The saving flag is cleared before
    // changed() so that listeners already see the editor as idle.
    if (!saved.relay) {
        m_saving = false;
        Q_EMIT changed();
        co_return QStringLiteral("Save failed: ") + saved.error;
    }
    m_relay = saved.relay;
    Q_EMIT stored();
    co_return {};
}

} // namespace tarvex::range::contest

#include "moc_relay_editor.cpp"
