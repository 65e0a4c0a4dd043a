#pragma once

#include "range/controller/observable_value.h"
#include "training/session_enums.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace tarvex::range
{

enum class TimerMode { countUp, countDown };

struct TimerState {
    std::chrono::milliseconds remaining { 0 };
    std::chrono::milliseconds total { 0 };
    bool isRunning = false;
    bool isPaused = false;
    training::MatchPhase phase = training::MatchPhase::preparation;
    TimerMode mode = TimerMode::countDown;

    // "TimerState(12:30, phase: match, running: true)"
    QString toString() const;
    bool operator==(const TimerState&) const = default;
};

// Whole minutes (not reduced modulo 60) and seconds, two digits each: "75:00", "09:05".
QString timerText(std::chrono::milliseconds remaining);

struct TimerTiming {
    int tickMs = 1000;
};

// The range-wide one-second countdown behind the session service. Every tick
// computes the remaining time from the clock source, so a late tick loses nothing.
class TimerService : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<qint64()>;
    static constexpr std::chrono::milliseconds kDefaultMatchDuration { 4500 * 1000 };

    // Without a clock the wall clock in milliseconds is used.
    explicit TimerService(TimerTiming timing = {}, Clock nowMs = {}, QObject* parent = nullptr);
    ~TimerService() override;

    const TimerState& state() const { return m_state; }
    ObservableValue<TimerState>& stateNotifier() { return m_stateNotifier; }

    void setOnComplete(std::function<void()> callback) { m_onComplete = std::move(callback); }
    void setOnPhaseChanged(std::function<void(training::MatchPhase)> callback)
    {
        m_onPhaseChanged = std::move(callback);
    }
    // The match time startMatch loads; 4500 s until set.
    void setMatchDuration(std::chrono::milliseconds duration) { m_matchDuration = duration; }
    std::chrono::milliseconds matchDuration() const { return m_matchDuration; }

    void setPhase(training::MatchPhase phase, std::chrono::milliseconds duration);
    void start();
    void startMatch();
    void startWith(std::chrono::milliseconds remaining, training::MatchPhase phase);
    void pause();
    void resume();
    void stop();
    void reset();

Q_SIGNALS:
    void changed();

private:
    qint64 now() const;
    void publish();
    void onTick();
    void complete();

    TimerTiming m_timing;
    Clock m_now;
    QTimer m_ticker;
    TimerState m_state;
    std::optional<qint64> m_startedAt;
    qint64 m_accumulated = 0;
    std::chrono::milliseconds m_matchDuration = kDefaultMatchDuration;
    ObservableValue<TimerState> m_stateNotifier;
    std::function<void()> m_onComplete;
    std::function<void(training::MatchPhase)> m_onPhaseChanged;
};

} // namespace tarvex::range
