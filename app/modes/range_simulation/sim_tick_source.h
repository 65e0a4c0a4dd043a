#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

namespace tarvex::simulation
{

// One periodic timer of a simulation run.
class SimTimer
{
public:
    virtual ~SimTimer() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Where every timer of a run comes from (replay, clock, countdown, snapshot, redraw), so that a test
// runs a whole match in well under a second by advancing one source.
class SimTickSource
{
public:
    virtual ~SimTickSource() = default;
    virtual std::unique_ptr<SimTimer> makeTimer(int periodMs, std::function<void()> tick) = 0;
};

// QTimer ticks on the event loop; speed n fires every timer n times as often, so that a whole run
// of the real executable (replay, clock, snapshots) goes n times faster.
class QtSimTickSource : public SimTickSource
{
public:
    explicit QtSimTickSource(int speed = 1)
        : m_speed(speed < 1 ? 1 : speed)
    {
    }
    std::unique_ptr<SimTimer> makeTimer(int periodMs, std::function<void()> tick) override;

private:
    int m_speed = 1;
};

// QTimer ticks at the pace TARVEX_SIM_SPEED asks of this process (a test of the real executable
// cannot reach its tick source otherwise); the normal pace when unset or not a whole number of at
// least 1.
std::shared_ptr<SimTickSource> simulationTicksFromEnvironment();

// Time that moves only when told: advance fires every due tick in time order (timers with the same
// due time in creation order).
class ManualSimTickSource : public SimTickSource
{
public:
    ManualSimTickSource();
    ~ManualSimTickSource() override;

    std::unique_ptr<SimTimer> makeTimer(int periodMs, std::function<void()> tick) override;
    void advance(qint64 ms);
    qint64 nowMs() const { return m_now; }
    int activeTimerCount() const;

    struct Slot {
        int periodMs = 0;
        std::function<void()> tick;
        bool active = false;
        qint64 due = 0;
        quint64 order = 0;
        bool alive = true;
    };

private:
    qint64 m_now = 0;
    quint64 m_nextOrder = 0;
    std::vector<std::shared_ptr<Slot>> m_slots;
    friend class ManualSimTimer;
};

} // namespace tarvex::simulation
