#pragma once

#include "platform/json.h"
#include "solo/screen/shot_origin.h"
#include "solo/screen/solo_flow_timings.h"
#include "solo/screen/zero_review_decision.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tarvex
{
class OneShotGate;
}

namespace tarvex::solo
{

class BoundModeHooks;
class MatchCompletion;
class SessionSaver;
class ShotRecorder;
class SoloFlowRecords;
class SoloMatch;
class SoloModeControllers;
class SoloTargetLink;
class ZeroScoreReview;

// A shot waiting for its turn on the shot road.
struct QueuedShot {
    training::Shot shot {};
    ShotOrigin origin {};
};

// The one entry of every shot into the solo screen. Shots run one after another in arrival order:
// a shot that arrives while an earlier one is still being processed waits behind it. A zero-score
// review holds back only zeros: other shots that arrive while it is open are recorded and saved
// at once, in their own order.
class ShotIntake : public QObject
{
    Q_OBJECT

public:
    // What a shot passes through on its way from the link to the database.
    struct Road {
        SoloMatch& match;
        BoundModeHooks& hooks;
        const SoloModeControllers& controllers;
        const SoloTargetLink& link;
        ShotRecorder& recorder;
        MatchCompletion& completion;
        SessionSaver& saver;
        std::shared_ptr<SoloFlowRecords> records;
    };

    explicit ShotIntake(Road road, QObject* parent = nullptr);
    ~ShotIntake() override;

    // Finishes when this shot has been gated and, when it passed, recorded, handed to the mode and
    // saved. Never raises. A mode step must not wait for a shot it hands in itself: that shot
    // queues behind the one being processed.
    QCoro::Task<> handleShot(training::Shot shot, ShotOrigin origin = {});

    // The zero-score review dialog; without one every zero is accepted.
    void setZeroReviewPrompt(ZeroReviewPrompt prompt);

    bool zeroReviewActive() const;
    // Zeros of a 10 m event that are neither virtual nor injected.
    bool needsZeroReview(const training::Shot& shot, const ShotOrigin& origin) const;
    // Zeros that arrived during an open review and wait for its decision, oldest first.
    QList<QueuedShot> queuedShots() const;
    // Shots are being handled and more wait behind them.
    bool drainingShotQueue() const { return m_busy && !m_waiting.isEmpty(); }

    // Zirav Ov virtual playback, its "Challenge Set" wait and the developer simulator.
    bool challengeSettingUp() const;
    void setChallengeSettingUp(bool on);
    bool challengeAwaitingStart() const { return m_challengeAwaitingStart; }
    void setChallengeAwaitingStart(bool on);
    bool devToolFiring() const { return m_devToolFiring; }
    void setDevToolFiring(bool on);

    // The session's event: the preset's, else the player's primary event.
    std::optional<training::EventType> sessionEvent() const;

    void setTimings(const SoloFlowTimings& timings) { m_timings = timings; }
    // Disposal: the shot indicator timer stops.
    void cancelTimers();

Q_SIGNALS:
    void logLine(const QString& text);

private:
    class UpdateHold;

    QCoro::Task<> gateAndProcess(training::Shot shot, ShotOrigin origin, UpdateHold& hold);
    QCoro::Task<> runShotProcessing(training::Shot shot, ShotOrigin origin, UpdateHold& hold);
    void flashShotIndicator();
    void reportFailure(const QString& error);
    // One refused shot: the screen's target log and a warning in the application log.
    void reportIgnored(const training::Shot& shot, const QString& why);

    Road m_road;
    SoloFlowTimings m_timings;
    std::unique_ptr<ZeroScoreReview> m_review;
    QTimer m_flashTimer;
    std::shared_ptr<OneShotGate> m_tail;
    // Shots recorded while a review is open keep their order among themselves.
    std::shared_ptr<OneShotGate> m_reviewTail;
    QList<std::shared_ptr<QueuedShot>> m_waiting;
    QList<std::shared_ptr<QueuedShot>> m_queuedDuringReview;
    bool m_busy = false;
    bool m_challengeAwaitingStart = false;
    bool m_devToolFiring = false;
};

} // namespace tarvex::solo
