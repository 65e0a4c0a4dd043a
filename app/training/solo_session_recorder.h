#pragma once

#include "platform/json.h"
#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/shot.h"
#include "training/solo_recording.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex
{
class OneShotGate;
}

namespace tarvex::training
{

class SessionRepository;

// Keeps a lane display's solo session in the player's history: opens a session (on lane 0 of the
// repository's lane registries) when it starts, stores every shot as it arrives, and completes the
// session when it ends, or deletes it when no shot was fired.
//
// Every operation joins one queue and runs when the ones before it have finished, so a session's
// start, shots and end reach the database in the order they were asked for. A step that fails
// sets lastError(), ends the recording and lets the queue go on. Each operation's task finishes
// when its own step has run.
class SoloSessionRecorder : public QObject
{
    Q_OBJECT

public:
    using RecordingCallback = std::function<void(const SoloRecording&)>;

    static constexpr int kLane = 0;

    explicit SoloSessionRecorder(SessionRepository& repository, QObject* parent = nullptr);
    ~SoloSessionRecorder() override;

    // Called whatever is set at the time; others may wrap them.
    RecordingCallback onStarted;
    RecordingCallback onCompleted;

    bool isActive() const { return m_isActive; }
    const std::optional<SoloRecording>& recording() const { return m_recording; }
    const std::optional<QString>& lastError() const { return m_lastError; }

    // Completes a recording still open, then opens the new one.
    QCoro::Task<> start(EventType event, MatchMode mode, QString playerId, Json simSourceRef = nullptr,
        bool isSimulation = false);
    // shotIndex: how many shots of that kind the session already holds.
    QCoro::Task<> recordShot(bool isSighting, Shot shot, int shotIndex);
    // Completes with the totals of the given match shots; without a list, of the stored ones.
    QCoro::Task<> complete(std::optional<QList<Shot>> matchShots = std::nullopt);
    // Deletes a session without shots; completes one that has any.
    QCoro::Task<> abandon();
    // Finishes when every operation asked for before it has run.
    QCoro::Task<> settled();

Q_SIGNALS:
    void changed();

private:
    using Step = std::function<QCoro::Task<>()>;

    QCoro::Task<> enqueue(Step step);
    void fail(const QString& text);

    QCoro::Task<> startStep(
        EventType event, MatchMode mode, QString playerId, Json simSourceRef, bool isSimulation);
    QCoro::Task<> shotStep(bool isSighting, Shot shot, int shotIndex);
    QCoro::Task<> completionStep(std::optional<QList<Shot>> matchShots);
    QCoro::Task<> abandonStep();

    SessionRepository& m_repository;
    bool m_isActive = false;
    std::optional<SoloRecording> m_recording;
    std::optional<QString> m_lastError;
    std::shared_ptr<OneShotGate> m_tail;
};

} // namespace tarvex::training
