#pragma once

#include "platform/json.h"
#include "target/competition_phase_25m.h"
#include "target/stage_type_25m.h"
#include "training/discipline_enums.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace tarvex::target
{

// The solo screen's 25 m course state; the target's state messages keep it current.
struct Course25mState {
    bool course25mActive = false;
    bool freeFire = false;
    bool customTiming = false;
    int customGreenTime = 60;
    int customShotCount = 5;
    CompetitionPhase25m coursePhase = CompetitionPhase25m::idle;
    int countdownSeconds = 0;
    int seriesNumber = 1;
    int seriesShots = 0;
    bool sightingActive = false;
    StageType25m stage = StageType25m::precision150s;
    std::optional<training::MatchMode25m> matchMode25m;
};

// What the course needs of the solo screen; empty ones are skipped (an empty
// isShown or isConnected counts as true).
struct Course25mHooks {
    // One command line to the target (the screen's sendTargetCommand).
    std::function<void(const QString&)> sendCommand;
    std::function<bool()> isShown;
    std::function<bool()> isConnected;
    // The session player's event; none without a player.
    std::function<std::optional<training::EventType>()> eventType;
    // A state message changed the course phase: the screen's cues and completions.
    std::function<void(CompetitionPhase25m phase)> onPhaseChanged;
    // The screen's series and stage completion.
    std::function<void()> completeSeries;
    // A 25 m shot, handed on like every other shot of the target.
    std::function<void(const training::Shot&)> handleShot;
    // The state changed; the screen redraws.
    std::function<void()> changed;
};

// The 25 m course over the solo screen's target: the course commands, the
// target's state messages and its 25 m shot reports.
class Course25m : public QObject
{
    Q_OBJECT

public:
    static constexpr int kEventCommandDelayMs = 2000;

    explicit Course25m(
        Course25mHooks hooks, int eventCommandDelayMs = kEventCommandDelayMs, QObject* parent = nullptr);
    ~Course25m() override;

    Course25mState& state() { return m_state; }
    const Course25mState& state() const { return m_state; }
    // "free", "custom" or "timed".
    QString timingModeLabel() const;

    // After a connection: the event command, once, a moment later.
    void send25mEventCommand();
    void send25mSightingStart();
    // The start-series command (not in free firing); then no sighting and no shots in the series.
    void start25mSeries();
    // The stage-change command and, for sport and centre-fire pistol, the course change.
    void changeStage(StageType25m stage);
    void sendStop();

    // The screen's phase reactions and series end, given once the screen's course exists.
    void setScreenHooks(
        std::function<void(CompetitionPhase25m phase)> onPhaseChanged, std::function<void()> completeSeries);

    // The link's on25mMessage.
    void handle25mMessage(const QString& text);
    void handle25mShot(const Json& message);

private:
    void send(const Json& command);
    bool shown() const;
    std::optional<training::EventType> eventType() const;
    void updateState(const Json& message);
    void changed();

    Course25mHooks m_hooks;
    Course25mState m_state;
    QTimer m_eventCommandTimer;
    std::optional<training::EventType> m_pendingEvent;
};

} // namespace tarvex::target
