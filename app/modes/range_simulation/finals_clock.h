#pragma once

#include "modes/range_simulation/finals_clock_schedule.h"
#include "modes/range_simulation/sim_tick_source.h"

#include <QObject>

#include <functional>
#include <memory>

namespace tarvex::simulation
{

// The range final's clock: walks the fixed schedule by 1 s ticks, with AUTO or MANUAL pacing, the
// 10 s LOAD phase before each competition window and a window held while a real seat owes shots.
// Every change publishes the new state (stateChanged); the engine acts through its callbacks.
class FinalsClock : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTickMs = 1000;
    static constexpr int kLoadSeconds = 10;

    struct Callbacks {
        std::function<void()> sightingOpened;
        std::function<void(AcademyFinalsWindow window, int shotNumber)> windowStart;
        // The window and shot number of the step the LOAD leads to.
        std::function<void(AcademyFinalsWindow window, int shotNumber)> load;
        std::function<void(AcademyFinalsWindow window)> windowStop;
        std::function<void()> timeExpired;
        std::function<void()> finalStepReached;
        std::function<bool()> realLanesOweShots;
    };

    FinalsClock(SimTickSource& ticks, Callbacks callbacks, QObject* parent = nullptr);
    ~FinalsClock() override;

    void startFinalsClock();
    // Only when armed: opens sighting from the familiarisation wait, else enters LOAD.
    void next();
    void setPacing(TxFinalsPacing pacing);
    // Skip Sighting: STOP is called only when the sighting was open.
    void endSighting();
    void pause();
    void resume();
    // Also the reshoot's extra time: the window need not be held. True when the clock changed.
    bool extendHeldWindow(int seconds);
    bool closeHeldWindow();
    bool closeWindowEarly();
    void stop();

    const AcademyFinalsClockState& state() const { return m_state; }
    TxFinalsPacing pacing() const { return m_pacing; }
    int stepIndex() const { return m_stepIndex; }
    const FinalsClockStep& currentStep() const { return finalsSchedule().at(m_stepIndex); }
    bool isStarted() const { return m_started; }
    bool isPaused() const { return m_paused; }
    bool isEnded() const { return m_ended; }
    bool inFamiliarisation() const;
    bool isTicking() const { return m_timer && m_timer->isActive(); }

Q_SIGNALS:
    void stateChanged(const tarvex::simulation::AcademyFinalsClockState& state);

private:
    void clockTick();
    void openSighting();
    void enterLoadGap();
    void startAfterLoad();
    void advanceStep();
    void publish(const AcademyFinalsClockState& state);
    AcademyFinalsClockState stateOfStep(int index) const;
    bool nextStepIsCompetition() const;

    Callbacks m_callbacks;
    std::unique_ptr<SimTimer> m_timer;
    AcademyFinalsClockState m_state;
    TxFinalsPacing m_pacing = TxFinalsPacing::autoPacing;
    int m_stepIndex = 0;
    bool m_started = false;
    bool m_paused = false;
    bool m_ended = false;
};

} // namespace tarvex::simulation
