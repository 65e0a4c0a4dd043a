#pragma once

#include "target/target_black_box.h"
#include "training/session_enums.h"

#include <QHash>
#include <QMultiHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

namespace tarvex
{
class PreferenceStore;
} // namespace tarvex

namespace tarvex::training
{
struct Shot;
} // namespace tarvex::training

namespace tarvex::range
{

class LaneManager;

// What the practice Black Boxes need of the controller.
struct PracticeBlackBoxHooks {
    std::function<bool(int lane, const Json& command)> sendToLane;
    // What the lane's target has sent, read at once.
    std::function<void(int lane)> readFromLane;
    // The controller's normal shot intake.
    std::function<void(int lane, const training::Shot& shot, const Json& raw, bool isSighting)> addShotToLane;
    std::function<bool()> competitionMode;
    std::function<qint64()> nowMs;
    // The lane's live shot reports kept back by the intake, handed on in their order, and the one kept
    // back at the target's (x, y) dropped (false when none is there).
    std::function<void(int lane)> holdLiveShots;
    std::function<void(int lane)> releaseLiveShots;
    std::function<bool(int lane, double x, double y)> dropHeldShotAt;
};

// The Black Box of each lane that shoots a 40- or 60-shot practice match: opened when the lane's
// session starts on its target, closed with a last count check when the session ends, so that
// shots lost on the way from the target are recovered into the lane.
class PracticeBlackBoxes : public QObject
{
    Q_OBJECT

public:
    PracticeBlackBoxes(LaneManager& lanes, PreferenceStore& preferences, PracticeBlackBoxHooks hooks,
        target::BlackBoxTiming timing = {}, QObject* parent = nullptr);
    ~PracticeBlackBoxes() override;

    // The target's MAC address from its device information, else the lane's target address.
    QString targetLabel(int lane) const;

    void startPracticeBlackBox(int lane, training::MatchPhase phase);
    // Starts the closing and returns at once; a new session may open on the lane meanwhile.
    void endPracticeBlackBox(int lane);
    void disposePracticeBlackBoxes();

    // No session open and none closing.
    bool isEmpty() const { return m_sessions.isEmpty() && m_closing.isEmpty(); }
    bool hasSession(int lane) const { return m_sessions.contains(lane); }
    target::TargetBlackBoxLink* session(int lane) const;
    // A target's reply or recovered shot, when the lane's session takes it.
    bool offer(int lane, const Json& object);
    // COMP_PHASE to the lane's target when the lane has a session; not awaited.
    void sendCompPhase(int lane, const QString& phase);
    // After the lane's target came back: its count check against the lane's shots, the shots it
    // still holds sent again into the lane. How many the target sent back; 0 without an armed
    // session or a lane.
    QCoro::Task<int> recoverAfterReconnect(int lane);

Q_SIGNALS:
    // The lane's closing finished (tests and the dashboard's notices).
    void practiceEnded(int lane, bool allSynced);
    // A Black Box record of the lane was taken (a recovery waits for the records it was promised).
    void recordTaken(int lane);

private:
    void takeShot(int lane, const target::BlackBoxShot& shot);
    // A lane whose armed session lost its target's link keeps its live shots back: the shots the
    // target fired meanwhile come from its Black Box first, in their place.
    void watchLinks();
    // The lane's kept-back shots handed on, once no recovery runs and its link is up (or at once).
    void finishHold(int lane);
    void releaseHold(int lane);
    QCoro::Task<> awaitRecords(int lane, int firstRecord, int sent);
    // The frame keeps the session alive until its closing is done.
    QCoro::Task<> closeSession(
        int lane, std::shared_ptr<target::TargetBlackBoxLink> session, int match, int sight);

    LaneManager& m_lanes;
    PreferenceStore& m_preferences;
    PracticeBlackBoxHooks m_hooks;
    target::BlackBoxTiming m_timing;
    QHash<int, std::shared_ptr<target::TargetBlackBoxLink>> m_sessions;
    // Out of the table but still waiting for their last replies.
    QMultiHash<int, std::shared_ptr<target::TargetBlackBoxLink>> m_closing;
    // Lanes whose live shots are kept back, the recoveries running on each, and the records taken.
    QSet<int> m_holding;
    QHash<int, int> m_recovering;
    QHash<int, int> m_recordsTaken;
};

} // namespace tarvex::range
