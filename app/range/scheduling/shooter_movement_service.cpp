/*
 * Finds a shooter by bib number and changes that shooter's assignment: a new lane, another relay,
 * or an ending status. Each change follows one path: check the request against freshly read relays
 * and assignments, alter a copy of the assignment, build an audit row from the unaltered one, and
 * pass both to write, which hands them to the repository in a single call. Refusals come back as a
 * MovementResult with text for the operator. The methods are coroutines, so the service or its
 * repository may be gone when one resumes; members are touched after a wait only once that has
 * been checked.
 */
#include "range/scheduling/shooter_movement_service.h"

#include "competition/competition_records.h"
#include "platform/debug_log.h"
#include "training/stored_names.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <exception>

namespace tarvex::range::contest
{

namespace
{

void movementLine(const QString& text)
{
    debugPrint(QStringLiteral("[ShooterMovement] ") + text);
}

QString relayStatusName(competition::RelayStatus status)
{
    return training::valueName(status);
}

} // namespace

// These texts go into the audit rows, so changing one would split the record between old and new
// names.
QString movementActionName(ShooterMovementAction action)
{
    switch (action) {
    case ShooterMovementAction::moveRelay:
        return QStringLiteral("move_relay");
    case ShooterMovementAction::swapLane:
        return QStringLiteral("swap_lane");
    case ShooterMovementAction::dns:
        return QStringLiteral("dns");
    case ShooterMovementAction::dnf:
        return QStringLiteral("dnf");
    case ShooterMovementAction::withdraw:
        return QStringLiteral("withdraw");
    case ShooterMovementAction::unassign:
        return QStringLiteral("unassign");
    }
    return QStringLiteral("unassign");
}

QString textForm(ShooterMovementAction action)
{
    // Indexed by the enumerator's value, so the entries must stay in the order of
    // ShooterMovementAction in the header; a new enumerator needs its name at the same position.
    static const char* const names[] = { "moveRelay", "swapLane", "dns", "dnf", "withdraw", "unassign" };
    return QStringLiteral("ShooterMovementAction.") + QLatin1String(names[static_cast<int>(action)]);
}

// The repository is not owned. The guarded pointer turns null when the repository is destroyed,
// which the methods test before using it.
ShooterMovementService::ShooterMovementService(competition::CompetitionRepository& repository, QObject* parent)
    : QObject(parent)
    , m_repository(&repository)
{
}

Json ShooterMovementService::movementRow(ShooterMovementAction action, std::optional<int> bibNumber,
    const QString& competitionId, int fromLane, const QString& fromRelayId, const QString& reason,
    std::optional<QString> toRelayId, std::optional<int> toLane)
{
    // A shooter without a bib number is recorded with 0. The to-fields are written as explicit
    // nulls when absent, so every row has the same keys. The time is this machine's clock at the
    // moment the row is built, slightly before the write.
    return Json { { "competitionId", competitionId }, { "bibNumber", bibNumber.value_or(0) },
        { "action", movementActionName(action) }, { "fromRelayId", fromRelayId }, { "fromLane", fromLane },
        { "toRelayId", toRelayId ? Json(*toRelayId) : Json() }, { "toLane", toLane ? Json(*toLane) : Json() },
        { "reason", reason }, { "performedBy", "operator" },
        { "performedAt", competition::compDateText(QDateTime::currentDateTime()) } };
}

QCoro::Task<std::optional<FoundShooter>> ShooterMovementService::findShooterByBib(
    int bibNumber, QString competitionId)
{
    // Taken before the first wait: if the service is deleted while the coroutine is suspended,
    // this pointer turns null, whereas "this" would dangle.
    QPointer<ShooterMovementService> self(this);
    if (!m_repository) {
        co_return std::nullopt;
    }
    const QList<competition::CompPlayer> players = co_await m_repository->getCompPlayers(competitionId);
    // The order matters: m_repository is itself a member, so it may be read only after the service
    // is known to be alive.
    if (!self || !m_repository) {
        co_return std::nullopt;
    }
    // Should two players of the competition share a bib number, the first in the repository's
    // order is taken.
    const auto found = std::find_if(players.cbegin(), players.cend(),
        [bibNumber](const competition::CompPlayer& player) { return player.bibNumber == bibNumber; });
    if (found == players.cend()) {
        co_return std::nullopt;
    }
    // From here on the player is returned even without any assignment; an empty result therefore
    // means no such bib, or that the service or repository went away.
    FoundShooter shooter { *found, std::nullopt, std::nullopt };
    const auto placed = co_await m_repository->getAssignmentsForPlayer(found->id);
    if (!self) {
        co_return std::nullopt;
    }
    // Pending with the lowest relay number, else the running one, else the newest row.
    const std::pair<competition::Assignment, std::optional<competition::Relay>>* chosen = nullptr;
    // With pending relays 7 and 4 and an active relay 2, relay 4 is chosen: a pending relay comes
    // first because swapLane and moveToRelay accept no other. Reading chosen->second is valid
    // here, since this loop only picks entries that have a relay.
    for (const auto& entry : placed) {
        if (entry.second && entry.second->status == competition::RelayStatus::pending
            && (!chosen || entry.second->relayNumber < chosen->second->relayNumber)) {
            chosen = &entry;
        }
    }
    if (!chosen) {
        for (const auto& entry : placed) {
            if (entry.second && entry.second->status == competition::RelayStatus::active) {
                chosen = &entry;
                break;
            }
        }
    }
    if (!chosen && !placed.isEmpty()) {
        // Relies on the repository listing the newest row last. The relay of this entry may be
        // missing, and then the result has an assignment without a relay.
        chosen = &placed.last();
    }
    if (chosen) {
        shooter.assignment = chosen->first;
        shooter.relay = chosen->second;
    }
    co_return shooter;
}

// The step only selects the wording; the write is the same for all three. Arguments are taken by
// value so that they live in the coroutine's own frame while it waits.
QCoro::Task<MovementResult> ShooterMovementService::write(
    competition::Assignment assignment, Json audit, MovementStep step)
{
    QString notUpdated = QStringLiteral("Failed to update assignment");
    QString failurePrefix = QStringLiteral("Status update failed: ");
    QString logPrefix = QStringLiteral("markStatus failed: ");
    if (step == MovementStep::swap) {
        notUpdated = QStringLiteral("Failed to update lane");
        failurePrefix = QStringLiteral("Swap failed: ");
        logPrefix = QStringLiteral("swapLane failed: ");
    } else if (step == MovementStep::move) {
        failurePrefix = QStringLiteral("Move failed: ");
        logPrefix = QStringLiteral("moveToRelay failed: ");
    }
    if (!m_repository) {
        co_return MovementResult::refused(notUpdated);
    }
    // After this wait only local values and a free function are used, which is why no check of the
    // service follows. Code added below that touches a member would need one.
    const competition::AssignmentWrite written = co_await m_repository->updateAssignmentWithMovement(assignment, audit);
    // An error text means the write failed, and it is both logged and shown. No error but nothing
    // updated is a separate refusal, given without a log line.
    if (!written.error.isEmpty()) {
        movementLine(logPrefix + written.error);
        co_return MovementResult::refused(failurePrefix + written.error);
    }
    if (!written.updated) {
        co_return MovementResult::refused(notUpdated);
    }
    co_return MovementResult::done();
}

QCoro::Task<MovementResult> ShooterMovementService::markStatus(
    ShooterMovementAction action, competition::Assignment assignment, QString competitionId, QString reason)
{
    // There is no status of its own for a withdrawal: it is stored as dns, and can be told from a
    // plain dns by the reason's prefix and by the audit action. The reason "ill" is stored as
    // "Withdrawn — ill".
    competition::AssignmentStatus status = competition::AssignmentStatus::dns;
    if (action == ShooterMovementAction::dnf) {
        status = competition::AssignmentStatus::dnf;
    } else if (action != ShooterMovementAction::dns && action != ShooterMovementAction::withdraw) {
        // Moves, swaps and unassign are refused before anything is written.
        co_return MovementResult::refused(QStringLiteral("Invalid action for markStatus"));
    }
    const QString stored
        = action == ShooterMovementAction::withdraw ? QStringLiteral("Withdrawn \u2014 ") + reason : reason;
    competition::Assignment updated = assignment;
    updated.status = status;
    updated.endReason = stored;
    const Json audit = movementRow(
        action, assignment.bibNumber, competitionId, assignment.laneNumber, assignment.relayId, stored);
    const MovementStep step = MovementStep::status;
    co_return co_await write(updated, audit, step);
}

QCoro::Task<std::optional<competition::Relay>> ShooterMovementService::relayById(QString relayId)
{
    if (!m_repository) {
        co_return std::nullopt;
    }
    co_return co_await m_repository->getRelay(relayId);
}

QCoro::Task<MovementResult> ShooterMovementService::swapLane(
    competition::Assignment assignment, QString competitionId, int newLane, QString reason)
{
    QPointer<ShooterMovementService> self(this);
    const std::optional<competition::Relay> relay = co_await relayById(assignment.relayId);
    // One message covers three cases: service gone, repository gone, or no such relay.
    if (!self || !m_repository || !relay) {
        co_return MovementResult::refused(QStringLiteral("Relay not found"));
    }
    // Lanes can be swapped only before the relay has started; any status but pending is refused
    // with its name in the text.
    if (relay->status != competition::RelayStatus::pending) {
        co_return MovementResult::refused(QStringLiteral(
            "Cannot swap lane \u2014 relay %1 is already %2. Use live-fire lane transfer instead.")
                                              .arg(relay->relayNumber)
                                              .arg(relayStatusName(relay->status)));
    }
    const QList<competition::Assignment> onRelay = co_await m_repository->getAssignmentsForRelay(relay->id);
    // Only the service is checked here, since the repository is next used in write, which tests it
    // itself.
    if (!self) {
        co_return MovementResult::refused(QStringLiteral("Relay not found"));
    }
    for (const competition::Assignment& other : onRelay) {
        // The shooter's own row is not excepted, so asking for the lane already held is refused as
        // occupied.
        if (other.laneNumber == newLane) {
            co_return MovementResult::refused(QStringLiteral("Lane %1 is already occupied on relay %2")
                                                  .arg(newLane)
                                                  .arg(relay->relayNumber));
        }
    }
    competition::Assignment updated = assignment;
    updated.laneNumber = newLane;
    // The from-values come from the unaltered assignment; taking them from the updated copy would
    // record the new lane as the old one.
    const Json audit = movementRow(ShooterMovementAction::swapLane, assignment.bibNumber, competitionId,
        assignment.laneNumber, assignment.relayId, reason, relay->id, newLane);
    const MovementStep step = MovementStep::swap;
    co_return co_await write(updated, audit, step);
}

// Both relays must be pending. The source is checked first, so its message shows when both have
// started. Naming the source relay as destination is accepted and amounts to a lane change
// recorded as a move.
QCoro::Task<MovementResult> ShooterMovementService::moveToRelay(
    competition::Assignment assignment, QString competitionId, QString reason, int newLane, QString destinationRelayId)
{
    QPointer<ShooterMovementService> self(this);
    const std::optional<competition::Relay> source = co_await relayById(assignment.relayId);
    if (!self || !source) {
        co_return MovementResult::refused(QStringLiteral("Source relay not found"));
    }
    if (source->status != competition::RelayStatus::pending) {
        co_return MovementResult::refused(
            QStringLiteral("Cannot move \u2014 source relay %1 is already %2. Use lane transfer instead.")
                .arg(source->relayNumber)
                .arg(relayStatusName(source->status)));
    }
    const std::optional<competition::Relay> destination = co_await relayById(destinationRelayId);
    if (!self || !m_repository || !destination) {
        co_return MovementResult::refused(QStringLiteral("Destination relay not found"));
    }
    if (destination->status != competition::RelayStatus::pending) {
        co_return MovementResult::refused(
            QStringLiteral("Cannot move \u2014 destination relay %1 is already %2")
                .arg(destination->relayNumber)
                .arg(relayStatusName(destination->status)));
    }
    const QList<competition::Assignment> onDestination = co_await m_repository->getAssignmentsForRelay(destination->id);
    if (!self) {
        co_return MovementResult::refused(QStringLiteral("Destination relay not found"));
    }
    for (const competition::Assignment& other : onDestination) {
        if (other.laneNumber == newLane) {
            co_return MovementResult::refused(QStringLiteral("Lane %1 on relay %2 is already occupied")
                                                  .arg(newLane)
                                                  .arg(destination->relayNumber));
        }
    }
    // Only the relay and the lane change; status, reason and all other fields go along as they
    // were.
    competition::Assignment updated = assignment;
    updated.relayId = destination->id;
    updated.laneNumber = newLane;
    const Json audit = movementRow(ShooterMovementAction::moveRelay, assignment.bibNumber, competitionId,
        assignment.laneNumber, assignment.relayId, reason, destination->id, newLane);
    const MovementStep step = MovementStep::move;
    co_return co_await write(updated, audit, step);
}

// Gives lanes in rising order: with 1 and 3 taken the list is 2, 4, 5 and on to
// kMovementLaneLimit. An empty list can mean a full relay, but also that the service or repository
// is gone.
QCoro::Task<QList<int>> ShooterMovementService::freeLanes(QString relayId)
{
    QPointer<ShooterMovementService> self(this);
    if (!m_repository) {
        co_return {};
    }
    const QList<competition::Assignment> onRelay = co_await m_repository->getAssignmentsForRelay(relayId);
    if (!self) {
        co_return {};
    }
    QSet<int> taken;
    for (const competition::Assignment& assignment : onRelay) {
        taken.insert(assignment.laneNumber);
    }
    QList<int> free;
    for (int lane = 1; lane <= kMovementLaneLimit; ++lane) {
        if (!taken.contains(lane)) {
            free.append(lane);
        }
    }
    co_return free;
}

// Passes the repository's list on without filtering by status, so a relay listed here can still be
// refused by moveToRelay.
QCoro::Task<QList<competition::RelayEntry>> ShooterMovementService::listMovementTargets(QString competitionId)
{
    if (!m_repository) {
        co_return {};
    }
    co_return co_await m_repository->getRelaysWithAssignmentCounts(competitionId);
}

} // namespace tarvex::range::contest

#include "moc_shooter_movement_service.cpp"
