#pragma once

#include "competition/competition_records.h"
#include "competition/competition_repository.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace tarvex::range::contest
{

enum class ShooterMovementAction { moveRelay, swapLane, dns, dnf, withdraw, unassign };

// "move_relay", "swap_lane", "dns", "dnf", "withdraw", "unassign": the audit's action column.
QString movementActionName(ShooterMovementAction action);
// "ShooterMovementAction.dns".
QString textForm(ShooterMovementAction action);

struct MovementResult {
    bool ok = false;
    QString message;

    static MovementResult done() { return { true, {} }; }
    static MovementResult refused(const QString& message) { return { false, message }; }
};

struct FoundShooter {
    competition::CompPlayer player;
    std::optional<competition::Assignment> assignment;
    std::optional<competition::Relay> relay;
};

// The highest lane any lane picker offers.
inline constexpr int kMovementLaneLimit = 45;

// Moves, swaps and marks shooters of a competition; every change is written together with its
// shooter_movements row, so a change never stands without its audit.
class ShooterMovementService : public QObject
{
    Q_OBJECT

public:
    explicit ShooterMovementService(competition::CompetitionRepository& repository, QObject* parent = nullptr);

    // The player's assignment on the pending relay with the lowest number, else the active one,
    // else the most recent.
    QCoro::Task<std::optional<FoundShooter>> findShooterByBib(int bibNumber, QString competitionId);
    QCoro::Task<MovementResult> markStatus(
        ShooterMovementAction action, competition::Assignment assignment, QString competitionId, QString reason);
    QCoro::Task<MovementResult> swapLane(
        competition::Assignment assignment, QString competitionId, int newLane, QString reason);
    QCoro::Task<MovementResult> moveToRelay(competition::Assignment assignment, QString competitionId, QString reason,
        int newLane, QString destinationRelayId);
    QCoro::Task<QList<int>> freeLanes(QString relayId);
    QCoro::Task<QList<competition::RelayEntry>> listMovementTargets(QString competitionId);

    // The audit row of one change; the to-fields stay null for status changes.
    static Json movementRow(ShooterMovementAction action, std::optional<int> bibNumber,
        const QString& competitionId, int fromLane, const QString& fromRelayId, const QString& reason,
        std::optional<QString> toRelayId = std::nullopt, std::optional<int> toLane = std::nullopt);

private:
    QCoro::Task<std::optional<competition::Relay>> relayById(QString relayId);
    enum class MovementStep { status, swap, move };
    // Writes the assignment with its audit row; the failure text names the step.
    QCoro::Task<MovementResult> write(competition::Assignment assignment, Json audit, MovementStep step);

    QPointer<competition::CompetitionRepository> m_repository;
};

} // namespace tarvex::range::contest
