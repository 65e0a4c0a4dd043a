/*
 * Supplies the periodic timers of a run in two forms: real QTimers, sped up by a factor, and
 * timers on a time that moves only through advance. A manual timer and its source share a slot:
 * the timer switches it on and off, and the source reads it to find the next due tick. Both forms
 * hand out stopped timers, so a caller has to start them.
 */
#include "modes/range_simulation/sim_tick_source.h"

#include "platform/debug_log.h"

#include <QTimer>

#include <algorithm>

namespace tarvex::simulation
{

namespace
{

class QtSimTimer : public SimTimer
{
public:
    QtSimTimer(int periodMs, std::function<void()> tick)
    {
        m_timer.setInterval(periodMs);
        // The timer is also the context object of the connection, so the callback is disconnected
        // when the timer is destroyed.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(tick));
    }
    ~QtSimTimer() override { m_timer.stop(); }
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

int simulationSpeedFromEnvironment()
{
    if (!qEnvironmentVariableIsSet("TARVEX_SIM_SPEED")) {
        return 1;
    }
    bool ok = false;
    const int speed = qEnvironmentVariable("TARVEX_SIM_SPEED").trimmed().toInt(&ok);
    // Text such as "2.5" fails the conversion and "0" fails the range check; both fall back to
    // speed 1.
    if (!ok || speed < 1) {
        debugPrint(QStringLiteral(
            "[Simulation] TARVEX_SIM_SPEED is not a whole number of at least 1; runs keep their pace"));
        return 1;
    }
    debugPrint(QStringLiteral("[Simulation] runs go %1 times faster (TARVEX_SIM_SPEED)").arg(speed));
    return speed;
}

} // namespace

std::shared_ptr<SimTickSource> simulationTicksFromEnvironment()
{
    return std::make_shared<QtSimTickSource>(simulationSpeedFromEnvironment());
}

std::unique_ptr<SimTimer> QtSimTickSource::makeTimer(int periodMs, std::function<void()> tick)
{
    // The division is whole: 1000 ms at speed 4 gives 250 ms. At speed 2000 it would give 0, a
    // QTimer that fires on each pass of the event loop, so 1 ms is the floor.
    return std::make_unique<QtSimTimer>(std::max(1, periodMs / m_speed), std::move(tick));
}

class ManualSimTimer : public SimTimer
{
public:
    ManualSimTimer(ManualSimTickSource& source, std::shared_ptr<ManualSimTickSource::Slot> slot)
        : m_source(source)
        , m_slot(std::move(slot))
    {
    }
    // The slot is only marked here and removed by advance later, so a tick may destroy a timer,
    // its own included, while advance is walking through them.
    ~ManualSimTimer() override
    {
        m_slot->alive = false;
        m_slot->active = false;
    }
    void start() override
    {
        m_slot->active = true;
        // A start, also on an active timer, counts a full period from the present time and takes a
        // new place among timers due together.
        m_slot->due = m_source.m_now + m_slot->periodMs;
        m_slot->order = m_source.m_nextOrder++;
    }
    void stop() override { m_slot->active = false; }
    bool isActive() const override { return m_slot->active; }

private:
    ManualSimTickSource& m_source;
    std::shared_ptr<ManualSimTickSource::Slot> m_slot;
};

ManualSimTickSource::ManualSimTickSource() = default;
ManualSimTickSource::~ManualSimTickSource() = default;

std::unique_ptr<SimTimer> ManualSimTickSource::makeTimer(int periodMs, std::function<void()> tick)
{
    auto slot = std::make_shared<Slot>();
    // A period of 0 would leave a slot due at the same time for ever, and advance would never end.
    slot->periodMs = std::max(1, periodMs);
    slot->tick = std::move(tick);
    m_slots.push_back(slot);
    return std::make_unique<ManualSimTimer>(*this, slot);
}

// Fires one tick per pass and searches afresh each time, because a tick may start, stop, create or
// destroy timers. Advancing 1000 ms with timers of 500 and 1000 ms, both just started, fires the
// 500 ms one at 500; that gives it a later order, so at 1000 the other fires first.
void ManualSimTickSource::advance(qint64 ms)
{
    const qint64 target = m_now + ms;
    while (true) {
        std::erase_if(m_slots, [](const std::shared_ptr<Slot>& slot) { return !slot->alive; });
        std::shared_ptr<Slot> next;
        for (const std::shared_ptr<Slot>& slot : m_slots) {
            if (slot->active && slot->due <= target
                && (!next || slot->due < next->due || (slot->due == next->due && slot->order < next->order))) {
                next = slot;
            }
        }
        if (!next) {
            break;
        }
        m_now = next->due;
        // The next due time is set before the callback runs, so a stop or start made inside the
        // tick is not overwritten afterwards.
        next->due += next->periodMs;
        next->order = m_nextOrder++;
        const std::function<void()> tick = next->tick;
        tick();
    }
    m_now = target;
}

int ManualSimTickSource::activeTimerCount() const
{
    return static_cast<int>(std::count_if(m_slots.begin(), m_slots.end(),
        [](const std::shared_ptr<Slot>& slot) { return slot->alive && slot->active; }));
}

} // namespace tarvex::simulation
