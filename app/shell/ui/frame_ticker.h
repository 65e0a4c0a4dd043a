#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

namespace tarvex::shell
{

// The time source of a view's animation clocks: it tells the time and emits
// a tick on every frame while some clock asks for frames. Views take one so
// that tests can drive their animations with a simulated clock.
class FrameTicker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Milliseconds of this ticker's time since it was created.
    virtual qint64 elapsedMs() const = 0;

    // Runs action once, delayMs of this ticker's time from now, unless
    // context has gone by then.
    virtual void callAfter(qint64 delayMs, QObject* context, std::function<void()> action) = 0;

    // A running clock holds a frame request; frames stop when none is held.
    void acquireFrames();
    void releaseFrames();
    int frameRequests() const { return m_requests; }

Q_SIGNALS:
    void tick(qint64 elapsedMs);

protected:
    virtual void framesWanted(bool wanted) = 0;

private:
    int m_requests = 0;
};

} // namespace tarvex::shell
