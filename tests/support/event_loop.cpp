/*
 * Waits for tests that keep the Qt event loop turning instead of blocking it, so timers, sockets
 * and posted events go on working meanwhile. The waits poll in short rounds, and layOutPending()
 * delivers layout requests alone.
 */
#include "tests/support/event_loop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTest>

namespace tarvex::test {

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            // Asked once more, so a condition that came true just as the time ran out still
            // counts.
            return condition();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(1);
    }
    return true;
}

void spinFor(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(1);
    }
}

bool waitWhileAdvancing(const std::function<bool()>& done, const std::function<bool()>& advanced, int stallMs,
    int pollMs)
{
    QDeadlineTimer stalled(stallMs);
    while (!stalled.hasExpired()) {
        if (done()) {
            return true;
        }
        if (advanced()) {
            // Progress restarts the whole stall time: with stallMs 1000, a step seen at 900 ms
            // moves the end to about 1900 ms.
            stalled.setRemainingTime(stallMs);
        }
        spinFor(pollMs);
    }
    return false;
}

namespace {

class LayoutPassCounter : public QObject {
public:
    int passes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) {
            ++passes;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void layOutPending()
{
    LayoutPassCounter counter;
    // A filter on the application sees the events of every object in its thread, so one counter
    // covers all widgets. A round that counts no pass had nothing left to deliver.
    QCoreApplication::instance()->installEventFilter(&counter);
    // Bounded: layouts that kept asking each other would otherwise hold the test here for ever.
    for (int round = 0; round < 100; ++round) {
        counter.passes = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (counter.passes == 0) {
            break;
        }
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
}

bool waitForSignals(QSignalSpy& spy, int count, int timeoutMs)
{
    return waitUntil([&] { return spy.count() >= count; }, timeoutMs);
}

}  // namespace tarvex::test
