#pragma once

#include "shell/ui/frame_ticker.h"

#include <QList>

namespace tarvex::shell
{

// A simulated clock for tests: time only moves when advance() is called,
// which emits a frame every frameMs (while frames are wanted) and runs the
// delayed calls that fall due, in time order.
class ManualTicker : public FrameTicker
{
    Q_OBJECT

public:
    explicit ManualTicker(QObject* parent = nullptr, qint64 frameMs = 16);

    qint64 elapsedMs() const override { return m_now; }
    void callAfter(qint64 delayMs, QObject* context, std::function<void()> action) override;

    void advance(qint64 ms);
    // Advances to an absolute time (no-op when it lies in the past).
    void advanceTo(qint64 timeMs);
    int pendingCalls() const;

protected:
    void framesWanted(bool) override { }

private:
    struct Call {
        qint64 due;
        quint64 order;
        QPointer<QObject> context;
        std::function<void()> action;
    };
    void runDueCalls();

    qint64 m_now = 0;
    qint64 m_frameMs;
    quint64 m_nextOrder = 0;
    QList<Call> m_calls;
};

} // namespace tarvex::shell
