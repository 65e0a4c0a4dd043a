#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace tarvex::finals
{

// A periodic one-second tick.
class FinalsTicker
{
public:
    virtual ~FinalsTicker() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// The time the finals session counts with: the window countdown, the full-auto pilot and the time
// of the last command. Tests hand in one they advance themselves.
class FinalsClock
{
public:
    virtual ~FinalsClock() = default;
    virtual qint64 nowMs() const = 0;
    virtual std::unique_ptr<FinalsTicker> makeTicker(std::function<void()> tick) = 0;
};

// Wall time and QTimer ticks every second.
class SystemFinalsClock : public FinalsClock
{
public:
    qint64 nowMs() const override;
    std::unique_ptr<FinalsTicker> makeTicker(std::function<void()> tick) override;
};

} // namespace tarvex::finals
