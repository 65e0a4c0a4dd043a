#pragma once

#include "competition/competition_records.h"
#include "platform/json.h"
#include "range/controller/competition_context.h"
#include "range/controller/relay_timer_store.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::competition
{
class CompetitionRepository;
} // namespace tarvex::competition

namespace tarvex::range
{

class CompSession;
class ControllerService;
class StoredLanePreview;

// The swap restore's waits, in milliseconds; the defaults are the protocol's.
struct RelayResumeTiming {
    // Between two CR records.
    int restoreRecordGapMs = 10;
    int restoreEndTimeoutMs = 10000;
};

// Brings a relay back after the controller stopped in its middle: the
// competition context rebuilt from the database, every lane's stored shots and
// timer, and each target told to resume and reconciled. Also restores a lane's
// stored shots onto a replacement target.
class RelayResume : public QObject
{
    Q_OBJECT

public:
    RelayResume(ControllerService& controller, CompSession& session,
        competition::CompetitionRepository* repository, RelayResumeTiming timing = {},
        QObject* parent = nullptr);

    // True when the active relay of the database became the controller's competition context.
    QCoro::Task<bool> restoreCompetitionFromDb();
    // The active relay of the database as its lanes stood when the controller stopped, read without
    // touching the controller, the targets or the database; none without an active relay.
    QCoro::Task<std::shared_ptr<StoredLanePreview>> previewStoredRelay();
    // Every relay lane configured with its stored shots, then the saved timers.
    QCoro::Task<> restoreLaneShots();
    QCoro::Task<bool> resumeRelay();
    // SET_COMP and a reconciliation for every lane whose target is connected, one after the other.
    QCoro::Task<> resumeTargetsAfterRestart();
    // True when the lane's new target confirmed every stored shot; given shots are restored instead of
    // the assignment's stored ones (a final keeps its own).
    QCoro::Task<bool> restoreShotsToNewTarget(
        int lane, std::optional<QList<competition::CompShot>> given = std::nullopt);

    // The CR record of a stored shot, in the target's own coordinates.
    static Json restoreRecord(const competition::CompShot& shot);

Q_SIGNALS:
    void changed();

private:
    // The competition context of the database's active relay, its dns and dnf lanes left out.
    QCoro::Task<std::optional<CompetitionContext>> readActiveRelay();
    void restoreShotsOnLane(int lane, const QList<competition::CompShot>& shots);
    // The relay clock from the lanes' restored timers.
    void restoreRelayClock(const QList<RelayTimerRow>& timers);

    ControllerService& m_controller;
    CompSession& m_session;
    QPointer<competition::CompetitionRepository> m_repository;
    RelayResumeTiming m_timing;
};

} // namespace tarvex::range
