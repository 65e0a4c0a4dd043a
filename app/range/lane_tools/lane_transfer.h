#pragma once

#include "range/controller/lane_state.h"
#include "training/match_mode.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tarvex::competition
{
class CompetitionRepository;
}

namespace tarvex::range
{

class ControllerService;
class LaneManager;
class RelayResume;

// "Equipment Failure" first: the preselected reason, stored as shown.
QStringList laneTransferReasons();
// Connected lanes other than the source, without an active session or any shot, in registry order.
QList<int> transferCandidateLanes(const LaneManager& lanes, int sourceLane);
SessionType transferSessionType(training::MatchMode matchType);
// Seconds of the phase on the new lane.
qint64 transferPhaseSeconds(SessionType sessionType, training::MatchPhase phase);

struct LaneTransferResult {
    bool ok = false;
    // Green when ok; red otherwise, naming what stopped or which steps failed.
    QString message;
};

// Moves a competitor whose target failed, with every shot, onto an empty lane. Everything is
// checked before anything is written; the transfer row and the assignment's lane are one
// transaction; a step that fails after that is named in the operations log and the result.
class LaneTransfer : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<qint64()>;

    LaneTransfer(ControllerService& controller, competition::CompetitionRepository& repository,
        RelayResume* resume, Clock nowUs = {}, QObject* parent = nullptr);

    // Where the source lane's headband readings are forgotten once its shooter has moved.
    void setClearLaneBiometrics(std::function<void(int lane)> clear)
    {
        m_clearLaneBiometrics = std::move(clear);
    }

    QCoro::Task<LaneTransferResult> executeLaneTransfer(
        std::optional<QString> authorizedBy, int fromLane, QString reason, int toLane);

private:
    void failedStep(int lane, const QString& step, QStringList& failures);

    QPointer<ControllerService> m_controller;
    QPointer<competition::CompetitionRepository> m_repository;
    QPointer<RelayResume> m_resume;
    Clock m_nowUs;
    std::function<void(int lane)> m_clearLaneBiometrics;
};

} // namespace tarvex::range
