/*
 * Keeps the state of a group's next pending relay and runs the lane actions on it. One load fills
 * the relay, its assignments and the data for picking shooters; assigning, removing, auto-filling
 * and creating write through the repository and then run that load again, so the state is reread
 * rather than patched. Because these are coroutines, the object can be destroyed during a wait,
 * and members are touched afterwards only once a guarded pointer to it has been checked. Listeners
 * learn of new state through changed().
 */
#include "range/scheduling/next_relay.h"

#include <QDate>
#include <QSet>

#include <algorithm>

namespace tarvex::range::contest
{

// Starts no load. Until loadNextRelay has found a pending relay, the assign and auto-fill actions
// return without writing.
NextRelay::NextRelay(
    competition::CompetitionRepository& repository, QString groupId, QList<int> laneNumbers, QObject* parent)
    : QObject(parent)
    , m_repository(&repository)
    , m_groupId(std::move(groupId))
    , m_laneNumbers(std::move(laneNumbers))
{
}

// Joins the configured lanes with those already assigned, so a shooter on a lane outside the
// configured set still shows. Lanes 1, 2, 3 with an assignment on 7 give 1, 2, 3, 7.
QList<int> NextRelay::shownLanes() const
{
    QSet<int> lanes(m_laneNumbers.cbegin(), m_laneNumbers.cend());
    for (const competition::Assignment& assignment : m_assignments) {
        lanes.insert(assignment.laneNumber);
    }
    QList<int> shown(lanes.cbegin(), lanes.cend());
    // QSet has no defined order, so the lanes are sorted here.
    std::sort(shown.begin(), shown.end());
    return shown;
}

std::optional<competition::Assignment> NextRelay::assignmentOn(int lane) const
{
    for (const competition::Assignment& assignment : m_assignments) {
        if (assignment.laneNumber == lane) {
            return assignment;
        }
    }
    return std::nullopt;
}

ShooterPickerInputs NextRelay::pickerInputs() const
{
    // Without a valid competition start date the reference year falls back to the current one.
    return ShooterPickerInputs { m_shooters, m_eventTypesByPlayer, m_ruleSetsByPlayer,
        m_referenceYear.value_or(QDate::currentDate().year()) };
}

// Returns nothing when no confirmation is needed: there is no next relay, or the shooter is on no
// relay or already on this one. Otherwise the text names both relays and the target lane.
std::optional<QString> NextRelay::moveQuestion(const competition::MovableShooter& shooter, int lane) const
{
    if (!m_nextRelay || !shooter.relayId || *shooter.relayId == m_nextRelay->id) {
        return std::nullopt;
    }
    QString text = QStringLiteral("Move ") + shooter.player.name;
    if (shooter.player.bibNumber) {
        text += QStringLiteral(" (BIB %1)").arg(*shooter.player.bibNumber);
    }
    text += QStringLiteral(" from Relay %1 -> Relay %2, lane %3?")
                .arg(shooter.relayNumber.value_or(0))
                .arg(m_nextRelay->relayNumber)
                .arg(lane);
    return text;
}

// Reads the group and its relays, picks the next relay, then fetches what depends on it. changed()
// goes out at the start, with loading set, and again once everything is in place.
QCoro::Task<> NextRelay::loadNextRelay()
{
    QPointer<NextRelay> self(this);
    if (!m_repository) {
        co_return;
    }
    m_loading = true;
    Q_EMIT changed();
    const QString groupId = m_groupId;
    const std::optional<competition::RelayGroup> group = co_await m_repository->getRelayGroup(groupId);
    // self is tested first because m_repository is itself a member and can't be read once the
    // object is gone.
    if (!self || !m_repository) {
        co_return;
    }
    const QList<competition::Relay> relays = co_await m_repository->getRelaysForGroup(groupId);
    if (!self || !m_repository) {
        co_return;
    }
    std::optional<competition::Relay> next;
    for (const competition::Relay& relay : relays) {
        // Picks the lowest relay number among pending relays, whatever order they arrive in.
        // Pending relays 5 and 3 beside a non-pending 2 give 3.
        if (relay.status == competition::RelayStatus::pending && (!next || relay.relayNumber < next->relayNumber)) {
            next = relay;
        }
    }
    m_group = group;
    m_nextRelay = next;
    // Cleared before the next wait, so the old relay's assignments don't stand beside the new one,
    // and the list stays empty when nothing is pending.
    m_assignments.clear();
    if (next) {
        const QString relayId = next->id;
        QList<competition::Assignment> assignments = co_await m_repository->getAssignmentsForRelay(relayId);
        if (!self || !m_repository) {
            co_return;
        }
        std::stable_sort(assignments.begin(), assignments.end(),
            [](const competition::Assignment& a, const competition::Assignment& b) { return a.laneNumber < b.laneNumber; });
        m_assignments = assignments;
        m_shooters = co_await m_repository->getMovableShootersForRelay(groupId);
        if (!self || !m_repository) {
            co_return;
        }
        if (group) {
            const QString competitionId = group->competitionId;
            m_playersById = co_await m_repository->getCompPlayerMap(competitionId);
            if (!self || !m_repository) {
                co_return;
            }
            m_eventTypesByPlayer = co_await m_repository->getRegisteredEventTypesByPlayer(competitionId);
            if (!self || !m_repository) {
                co_return;
            }
            m_ruleSetsByPlayer = co_await m_repository->getRegisteredRuleSetsByPlayer(competitionId);
            if (!self || !m_repository) {
                co_return;
            }
            const std::optional<competition::Competition> competition
                = co_await m_repository->getCompetition(competitionId);
            if (!self) {
                co_return;
            }
            // Taken from the start date, so a competition held in an earlier year keeps its own
            // year as reference.
            m_referenceYear = competition && competition->startDate.isValid()
                ? std::optional<int>(competition->startDate.date().year())
                : std::nullopt;
        }
    }
    m_loading = false;
    Q_EMIT changed();
}

// Returns whether the repository made the move. The reload runs either way, so a failed move also
// refreshes the lanes.
QCoro::Task<bool> NextRelay::assignLane(ShooterPick pick, int lane)
{
    QPointer<NextRelay> self(this);
    if (!m_repository || !m_nextRelay || !m_group) {
        co_return false;
    }
    // Copied to locals before waiting, since a reload during the suspension can replace m_group
    // and m_nextRelay.
    const std::optional<int> bib = pick.shooter.player.bibNumber;
    const QString competitionId = m_group->competitionId;
    const std::optional<training::EventType> eventType = pick.eventType;
    const QString playerId = pick.shooter.player.id;
    const QString relayId = m_nextRelay->id;
    const bool moved = co_await m_repository->moveAssignmentToRelay(
        bib, competitionId, eventType, playerId, lane, relayId);
    if (!self) {
        co_return moved;
    }
    co_await loadNextRelay();
    co_return moved;
}

QCoro::Task<> NextRelay::removeLane(int lane)
{
    QPointer<NextRelay> self(this);
    // An empty lane, or an assignment without an id, has nothing to delete, and the call ends
    // without a reload.
    const std::optional<competition::Assignment> assignment = assignmentOn(lane);
    if (!m_repository || !assignment || !assignment->id) {
        co_return;
    }
    const qint64 id = *assignment->id;
    co_await m_repository->deleteAssignment(id);
    if (!self) {
        co_return;
    }
    co_await loadNextRelay();
}

QCoro::Task<int> NextRelay::autoFill()
{
    QPointer<NextRelay> self(this);
    if (!m_repository || !m_nextRelay) {
        co_return 0;
    }
    // Passes the configured lanes, not shownLanes(), so lanes that appear only because of an
    // existing assignment are not offered for filling.
    const QList<int> lanes = m_laneNumbers;
    const QString groupId = m_groupId;
    const QString relayId = m_nextRelay->id;
    const int filled = co_await m_repository->fillRelayFromPool(lanes, groupId, relayId);
    if (!self) {
        co_return filled;
    }
    co_await loadNextRelay();
    co_return filled;
}

QCoro::Task<> NextRelay::createNextRelay()
{
    QPointer<NextRelay> self(this);
    // m_creating turns away a second call while the first is still waiting, which would otherwise
    // create two relays.
    if (!m_repository || !m_group || m_creating) {
        co_return;
    }
    m_creating = true;
    Q_EMIT changed();
    const QString groupId = m_groupId;
    // The new relay is given as many places as there are configured lanes.
    const int targetCount = static_cast<int>(m_laneNumbers.size());
    // Numbered one above the group's highest; a failure clears creating and goes on to the caller.
    try {
        const competition::Relay made = co_await m_repository->createNextRelay(groupId, targetCount);
        Q_UNUSED(made);
    } catch (...) {
        if (self) {
            m_creating = false;
            Q_EMIT changed();
        }
        throw;
    }
    if (!self) {
        co_return;
    }
    co_await loadNextRelay();
    if (!self) {
        co_return;
    }
    // Cleared only after the reload, so creation stays blocked until the new relay has been read
    // back.
    m_creating = false;
    Q_EMIT changed();
}

} // namespace tarvex::range::contest

#include "moc_next_relay.cpp"
