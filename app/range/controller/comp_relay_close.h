#pragma once

#include "competition/competition_records.h"
#include "platform/json.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <utility>

namespace tarvex::competition
{
class CompetitionRepository;
} // namespace tarvex::competition

namespace tarvex::range
{

class CompShotReconciler;
class ControllerService;

// The close of a competition relay: each lane's end status stored, the last reconciliation with the
// targets, the scores recalculated, every connected target checked and told to archive the relay
// (COMP_CHECK, COMP_END), the assignments completed and the relay stored as completed.
class CompRelayClose : public QObject
{
    Q_OBJECT

public:
    // A command written to a target and its acknowledgement awaited; none on a failed write or a time-out.
    using AckWait
        = std::function<QCoro::Task<std::optional<Json>>(QString targetKey, Json command, QString name)>;

    CompRelayClose(ControllerService& controller, competition::CompetitionRepository* repository,
        CompShotReconciler& reconciler, AckWait ackWait, std::function<void()> closed,
        QObject* parent = nullptr);

    QCoro::Task<> applyRelayEndStatuses(
        QHash<int, QString> statusByLane, QHash<int, QString> reasonByLane, QString relayEndReason);
    QCoro::Task<> runFinalReconciliation(QString relayEndReason, QSet<int> notCompletedLanes);
    QCoro::Task<> finalizeLaneOnTarget(competition::Assignment assignment, QSet<int> notCompletedLanes);

    // Status and stored end reason of a relay lane's end text.
    static std::pair<competition::AssignmentStatus, std::optional<QString>> endStatusFor(
        const QString& text, const QString& reason);

private:
    ControllerService& m_controller;
    QPointer<competition::CompetitionRepository> m_repository;
    CompShotReconciler& m_reconciler;
    AckWait m_ackWait;
    // The session's own end of the relay: its lane phases forgotten and its change told.
    std::function<void()> m_closed;
};

} // namespace tarvex::range
