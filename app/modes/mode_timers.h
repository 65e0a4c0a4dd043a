#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace tarvex::modes
{

// A running timer; dropping it cancels it.
class ModeTimer
{
public:
    virtual ~ModeTimer() = default;
};

// Where the modes' clocks come from: the event loop's timers in the application, a hand-driven
// clock in tests, so that a whole final runs in a moment.
class ModeTimerSource
{
public:
    virtual ~ModeTimerSource() = default;
    virtual std::unique_ptr<ModeTimer> every(std::chrono::milliseconds interval, std::function<void()> fire)
        = 0;
    virtual std::unique_ptr<ModeTimer> after(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
};

// The event loop's timers.
class LoopTimerSource : public ModeTimerSource
{
public:
    std::unique_ptr<ModeTimer> every(std::chrono::milliseconds interval, std::function<void()> fire) override;
    std::unique_ptr<ModeTimer> after(std::chrono::milliseconds delay, std::function<void()> fire) override;
};

// The source the application's modes share.
ModeTimerSource& loopTimerSource();

} // namespace tarvex::modes
