#pragma once

#include "modes/range_simulation/sim_tick_source.h"

#include <QObject>

namespace tarvex::simulation
{

// The 15 minutes of sighters before the match, in 1 s steps; when they run out the finished
// action runs once.
class SightersCountdown : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kLengthMs = 900000;

    SightersCountdown(SimTickSource& ticks, std::function<void()> finished, QObject* parent = nullptr);
    ~SightersCountdown() override;

    void start();
    void stop();
    qint64 remainingMs() const { return kLengthMs - m_elapsedMs; }
    bool isRunning() const { return m_running; }
    bool isFinished() const { return m_finished; }

Q_SIGNALS:
    void changed();

private:
    void step();

    std::function<void()> m_finishedAction;
    std::unique_ptr<SimTimer> m_timer;
    qint64 m_elapsedMs = 0;
    bool m_running = false;
    bool m_finished = false;
};

} // namespace tarvex::simulation
