#include "platform/one_shot_gate.h"
#include "platform/object_pause.h"
#include "platform/signal_wait.h"

#include "tests/support/test_runner.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using namespace tarvex;

namespace
{

class Beacon : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void pinged();
    void other();
};

enum class Event { signal, otherSignal, destroyed, none };

} // namespace

class tst_Awaiters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signalWaitEndsAtTheFirstEvent_data()
    {
        QTest::addColumn<Event>("event");
        QTest::addColumn<qint64>("limitMs");
        QTest::addColumn<qint64>("atMostMs");
        QTest::newRow("watched signal") << Event::signal << qint64(5000) << qint64(2000);
        QTest::newRow("second watched signal") << Event::otherSignal << qint64(5000) << qint64(2000);
        QTest::newRow("sender destroyed") << Event::destroyed << qint64(5000) << qint64(2000);
        QTest::newRow("time is up") << Event::none << qint64(50) << qint64(2000);
        // A negative limit stands for withoutLimit(): only the event at 20 ms ends it.
        QTest::newRow("no limit, signal") << Event::signal << qint64(-1) << qint64(2000);
        QTest::newRow("no limit, sender destroyed") << Event::destroyed << qint64(-1) << qint64(2000);
    }

    void signalWaitEndsAtTheFirstEvent()
    {
        QFETCH(Event, event);
        QFETCH(qint64, limitMs);
        QFETCH(qint64, atMostMs);
        auto* beacon = new Beacon;
        QTimer::singleShot(20, [&] {
            switch (event) {
            case Event::signal:
                Q_EMIT beacon->pinged();
                break;
            case Event::otherSignal:
                Q_EMIT beacon->other();
                break;
            case Event::destroyed:
                delete beacon;
                beacon = nullptr;
                break;
            case Event::none:
                break;
            }
        });
        QElapsedTimer clock;
        clock.start();
        QCoro::waitFor([](Beacon* b, qint64 ms) -> QCoro::Task<> {
            SignalWait wait = (ms < 0 ? SignalWait::withoutLimit() : SignalWait(ms))
                                  .on(b, &Beacon::pinged)
                                  .on(b, &Beacon::other);
            co_await wait;
        }(beacon, limitMs));
        QVERIFY(clock.elapsed() < atMostMs);
        if (event == Event::none) {
            QVERIFY(clock.elapsed() >= 40);
        }
        if (limitMs < 0) {
            QVERIFY(clock.elapsed() >= 15);
        }
        delete beacon;
    }

    void signalWaitOnAGoneSenderIsReadyAtOnce()
    {
        auto* sender = new Beacon;
        SignalWait wait = SignalWait(60000).on(sender, &Beacon::pinged);
        QVERIFY(!wait.await_ready());
        delete sender;
        QVERIFY(wait.await_ready());
    }

    void signalWaitResumesOutsideTheSignal()
    {
        Beacon beacon;
        bool resumed = false;
        bool resumedInsideEmit = false;
        auto task = [](Beacon* b, bool* done) -> QCoro::Task<> {
            co_await SignalWait(5000).on(b, &Beacon::pinged);
            *done = true;
        }(&beacon, &resumed);
        QTimer::singleShot(10, [&] {
            Q_EMIT beacon.pinged();
            resumedInsideEmit = resumed;
        });
        QCoro::waitFor(std::move(task));
        QVERIFY(resumed);
        QVERIFY(!resumedInsideEmit);
    }

    void gateResumesWaitersInOrderAfterOpen()
    {
        OneShotGate gate;
        QStringList order;
        auto waiter = [](OneShotGate* g, QStringList* log, QString name) -> QCoro::Task<> {
            co_await g->wait();
            log->append(name);
        };
        auto first = waiter(&gate, &order, QStringLiteral("first"));
        auto second = waiter(&gate, &order, QStringLiteral("second"));
        QCoreApplication::processEvents();
        QVERIFY(order.isEmpty());
        gate.open();
        QVERIFY2(order.isEmpty(), "waiters must not run inside open()");
        QCoro::waitFor(std::move(second));
        QCoro::waitFor(std::move(first));
        QCOMPARE(order, QStringList({ QStringLiteral("first"), QStringLiteral("second") }));
    }

    void objectPauseEndsWhenItsTimeIsUp()
    {
        QObject owner;
        std::optional<bool> answer;
        QElapsedTimer clock;
        clock.start();
        auto task = [](QObject* o, std::optional<bool>* out) -> QCoro::Task<> {
            *out = co_await ObjectPause(o, std::chrono::milliseconds(30));
        }(&owner, &answer);
        QCOMPARE(owner.children().size(), 1);
        QCoro::waitFor(std::move(task));
        QCOMPARE(answer, std::optional<bool>(true));
        // A coarse timer may fire up to 5 % early: what counts is that the pause waited its time.
        QVERIFY(clock.elapsed() >= 28);
        QVERIFY2(owner.children().isEmpty(), "a pause whose time is up leaves nothing on its owner");
    }

    // The owner's end finishes every paused coroutine inside the destruction, with no turn of the
    // event loop: a program that closes right after still frees their frames.
    void objectPausesEndWithTheirOwner()
    {
        auto owner = std::make_unique<QObject>();
        QStringList log;
        auto waiter = [](QObject* o, QStringList* out, QString name) -> QCoro::Task<> {
            const bool timeUp = co_await ObjectPause(o, std::chrono::hours(1));
            out->append(name + (timeUp ? QStringLiteral(" time up") : QStringLiteral(" ended")));
        };
        auto first = waiter(owner.get(), &log, QStringLiteral("first"));
        auto second = waiter(owner.get(), &log, QStringLiteral("second"));
        QVERIFY(!first.isReady());
        owner.reset();
        QVERIFY(first.isReady());
        QVERIFY(second.isReady());
        log.sort();
        QCOMPARE(log, QStringList({ QStringLiteral("first ended"), QStringLiteral("second ended") }));
    }

    // A pause on an object that is already gone does not wait.
    void aPauseOnAGoneObjectDoesNotWait()
    {
        QList<bool> answers;
        auto task = [](QList<bool>* out) -> QCoro::Task<> {
            out->append(co_await ObjectPause(nullptr, std::chrono::hours(1)));
        }(&answers);
        QVERIFY(task.isReady());
        QCOMPARE(answers, QList<bool>({ false }));
    }

    void openGateDoesNotWait()
    {
        OneShotGate gate;
        gate.open();
        bool done = false;
        auto task = [](OneShotGate* g, bool* flag) -> QCoro::Task<> {
            co_await g->wait();
            *flag = true;
        }(&gate, &done);
        QVERIFY(done);
        QCoro::waitFor(std::move(task));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_Awaiters)
#include "tst_awaiters.moc"
