#pragma once

#include "competition/finals/announcer.h"
#include "competition/finals/finals_clock.h"
#include "competition/finals/finals_confirm_gate.h"
#include "competition/finals/finals_countdown.h"
#include "competition/finals/finals_engine.h"
#include "competition/finals/finals_records.h"
#include "competition/finals/finals_shot_records.h"
#include "competition/finals/finals_write_queue.h"
#include "platform/json.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::storage
{
class Database;
}

namespace tarvex::training
{
struct Shot;
}

namespace tarvex::finals
{

class FinalsRepository;

// What the time-expired dialog shows.
struct ExpiryDecision {
    QString label;
    QList<int> lanes;
    int defaultSeconds = 50;
    bool operator==(const ExpiryDecision&) const = default;
};

// Where a shot handed in by the controller comes from: the target's own number of it (none while the
// target is not counted) and whether the target's Black Box sent it again.
struct FinalsShotOrigin {
    std::optional<int> targetN;
    bool fromRecord = false;
};

struct LateShotNotice {
    int lane = 0;
    double score = 0.0;
    qint64 atMs = 0;
};

// How the session reaches the range; the registry wires them to the range controller, the display
// link server and the operations log. Unset hooks do nothing.
struct FinalsSessionHooks {
    std::function<void(const QList<int>& lanes)> onArmLanes;
    std::function<void(const QList<int>& lanes)> onDisarmLanes;
    std::function<void(const QList<int>& lanes)> onStartLanes;
    // A resumed final's lane started again takes back the counting shots its finalist fired, with every
    // stored row of that finalist (flagged and shoot-off rows too), so that no shot the final already
    // stored is taken again from the target.
    std::function<void(int lane, const QList<FinalsLaneShot>& shots, const QList<FinalsShot>& rows)>
        onRestoreLaneShots;
    // A resumed final's lanes, started and armed again: they catch up with what their targets kept.
    std::function<void(const QList<int>& lanes)> onLanesResumed;
    std::function<void()> onRelease;
    std::function<void(const QString& text)> onLogLine;
    std::function<void(const FinalsEngineState& state)> onState;
    std::function<QCoro::Task<std::optional<QString>>(QString competitionId)> competitionNameOf;
    std::function<void(int lane, double score)> onViolation;
    // Voids the lane's last sighter or match shot and relays SHOT_VOID.
    std::function<void(int lane, bool sighter, const QString& kind, std::optional<int> afterShot,
        std::optional<int> round, std::optional<double> score)>
        onVoidLaneShot;
    // The lanes that went live.
    std::function<QCoro::Task<QList<int>>(Final final, QList<FinalsEntry> entries)> startRelayOnTargets;
    // One message to every lane display of the lane on the display link server.
    std::function<void(int lane, const Json& message)> toLaneDisplays;
    // A relay message to the lane's target link.
    std::function<void(int lane, const QString& type, const Json& data)> relayToLane;
    // The lane transfer's steps on the range (see transferLane).
    // The range side of a lane transfer (FinalsTransfer.restoreToNewTarget); false when the new target
    // did not take the restore.
    std::function<QCoro::Task<bool>(int fromLane, int toLane, FinalsEntry entry)> restoreToNewTarget;
};

// Runs one final at a time on the range controller around its engine: targets, countdown, the
// expiry decision, the confirmation gate, medals, the snapshot after every step and the full-auto
// pilot. Every change is told by changed().
class FinalsSessionService : public QObject
{
    Q_OBJECT

public:
    FinalsSessionService(FinalsRepository& repository, Announcer& announcer, FinalsSessionHooks hooks,
        std::shared_ptr<FinalsClock> clock = nullptr, QObject* parent = nullptr);
    ~FinalsSessionService() override;

    // Why a start or resume was refused; empty when it went through.
    QCoro::Task<QString> startFinal(QString finalId);
    QCoro::Task<QString> resumeFinal(QString finalId);
    void closeFinal();

    void sendFinalsCommand(FinalsCommand command);
    void extendWindow(int seconds);
    void closeWindowWithDnf();
    void applyFinalsEffects(const QList<FinalsEffect>& effects);

    // Shot intake from the range controller.
    void onFinalsShot(int lane, const training::Shot& shot, bool isSighter, FinalsShotOrigin origin = {});
    bool allowRefire(int lane);
    QList<Json> finalsShootOffsForLane(int lane) const;

    // The window confirmation and its corrections. correctLastShot answers false for a refused value.
    void confirmWindow();
    bool correctLastShot(int lane, double value);
    void voidAndReshoot(int lane);
    void resolveCrossFire(int strayLane, int shooterLane);

    void setFinalsMode(FinalsMode mode);
    void setAnnouncementStyle(AnnouncementStyle style);
    void setConfirmGateEnabled(bool enabled);

    // While paused: the finalist on fromLane moves to toLane. Empty when done; else why not. A move
    // whose new target did not take the restore still completes and says so in restoreFailed.
    struct Transfer {
        bool moved = false;
        bool restoreFailed = false;
        QString refusal;
    };
    QCoro::Task<Transfer> transferLane(int fromLane, int toLane);

    // The countdown's and the pilot's one-second steps (the clock's tickers call them).
    void countdownTick();
    void pilotTick();

    bool isLoaded() const { return m_engine.has_value(); }
    const std::optional<FinalsEngine>& engine() const { return m_engine; }
    const std::optional<Final>& final() const { return m_final; }
    const QList<FinalsEntry>& entries() const { return m_entries; }
    const QString& competitionName() const { return m_competitionName; }
    AnnouncementStyle announcementStyle() const { return m_style; }
    int countdownRemaining() const { return m_countdown.remaining(); }
    const QString& countdownLabel() const { return m_countdown.label(); }
    std::optional<int> savedRemaining() const { return m_countdown.saved(); }
    bool awaitingExpiryDecision() const { return m_awaitingExpiryDecision; }
    bool awaitingConfirm() const { return m_awaitingConfirm; }
    bool confirmGateEnabled() const { return m_confirmGateEnabled; }
    const std::optional<ExpiryDecision>& expiryNotice() const { return m_expiryNotice; }
    const std::optional<ConfirmReview>& pendingReview() const { return m_pendingReview; }
    const std::optional<LateShotNotice>& lateShotNotice() const { return m_lateShotNotice; }
    const QList<Json>& shootOffRows() const { return m_shots.shootOffRows(); }
    bool isCountdownRunning() const;
    bool isPilotRunning() const;

Q_SIGNALS:
    void changed();
    void expiryNoticeChanged();
    void pendingReviewChanged();
    void lateShotNoticeChanged();

private:
    QCoro::Task<QString> loadOnTargets(QString finalId, bool resuming);
    void publishState();
    void saveSnapshot();
    void broadcastTimer();
    void stopCountdown();
    void openCountdown(int seconds);
    void openExpiryDecision();
    void checkConfirmGate(const QList<int>& lanesBefore);
    ConfirmReview buildReview() const;
    void finishFinal(int goldLane, int silverLane);
    void log(const QString& text);
    void violation(int lane, const training::Shot& shot, bool sighter, std::optional<int> targetN);
    bool isSightingShotAgain(int lane, bool isSighter, const FinalsShotOrigin& origin) const;
    void setLateShot(int lane, double score);
    const FinalsEntry* entryOnLane(int lane) const;
    void setExpiryNotice(std::optional<ExpiryDecision> notice);
    void setPendingReview(std::optional<ConfirmReview> review);
    bool voidForReshoot(int strayLane, int shooterLane);
    void queueWrite(FinalsWriteQueue::Write write);
    void flushWrites();

    FinalsRepository& m_repository;
    Announcer& m_announcer;
    FinalsSessionHooks m_hooks;
    std::shared_ptr<FinalsClock> m_clock;
    FinalsCountdown m_countdown;
    std::unique_ptr<FinalsTicker> m_pilot;
    // One step's writes, run in one transaction in step order.
    FinalsWriteQueue m_writes;
    FinalsShotRecords m_shots;

    std::optional<FinalsEngine> m_engine;
    std::optional<Final> m_final;
    QList<FinalsEntry> m_entries;
    QString m_competitionName;
    AnnouncementStyle m_style = AnnouncementStyle::both;
    qint64 m_lastCommandAt = 0;
    bool m_awaitingExpiryDecision = false;
    bool m_awaitingConfirm = false;
    bool m_confirmGateEnabled = false;
    bool m_loading = false;
    std::optional<ExpiryDecision> m_expiryNotice;
    std::optional<ConfirmReview> m_pendingReview;
    std::optional<LateShotNotice> m_lateShotNotice;
    // Per lane of a resumed final: the target's numbers below this one that the final did not store were
    // sighters of the sighting period (the final stores every other shot it is handed). None: any.
    QHash<int, std::optional<int>> m_sightingBefore;
};

} // namespace tarvex::finals
