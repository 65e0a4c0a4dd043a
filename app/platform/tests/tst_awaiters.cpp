/*
 * Checks when SignalWait and OneShotGate let a coroutine go on, with which End value, and that
 * neither a signal nor open() resumes it from inside the call. A QCoro task runs as soon as its
 * lambda is called, up to its first real suspension, so a test can fire events right after
 * creating it. What the coroutine needs comes in as parameters, which are copied into its frame;
 * captures would sit in the lambda temporary, which is gone after that statement. QCoro::waitFor,
 * qWaitFor and processEvents give the event loop the turns that queued resumes need.
 */
#include "platform/one_shot_gate.h"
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

// receivers() is protected in QObject, so the count has to be taken by a member. It sees
// connections to destroyed(QObject*) alone, not those to pinged() or other().
class Beacon : public QObject
{
    Q_OBJECT
public:
    // What still listens for this object's end: a finished wait leaves nothing behind.
    int endWatchers() const { return receivers(SIGNAL(destroyed(QObject*))); }
Q_SIGNALS:
    void pinged();
    void other();
};

// What happens to a Beacon during a wait; with none nothing is fired, so the time limit or a later
// step of the test has to end it.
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
        QTest::addColumn<SignalWait::End>("end");
        // The 2000 ms bound is well below the 5000 ms limit: a wait that missed its event and ran
        // to the limit fails on the time as well as on the end.
        QTest::newRow("watched signal")
            << Event::signal << qint64(5000) << qint64(2000) << SignalWait::End::signal;
        QTest::newRow("second watched signal")
            << Event::otherSignal << qint64(5000) << qint64(2000) << SignalWait::End::signal;
        QTest::newRow("sender destroyed")
            << Event::destroyed << qint64(5000) << qint64(2000) << SignalWait::End::gone;
        QTest::newRow("time is up") << Event::none << qint64(50) << qint64(2000) << SignalWait::End::timeUp;
        // A negative limit stands for withoutLimit(): only the event at 20 ms ends it.
        QTest::newRow("no limit, signal")
            << Event::signal << qint64(-1) << qint64(2000) << SignalWait::End::signal;
        QTest::newRow("no limit, sender destroyed")
            << Event::destroyed << qint64(-1) << qint64(2000) << SignalWait::End::gone;
    }

    void signalWaitEndsAtTheFirstEvent()
    {
        QFETCH(Event, event);
        QFETCH(qint64, limitMs);
        QFETCH(qint64, atMostMs);
        QFETCH(SignalWait::End, end);
        auto* beacon = new Beacon;
        // The shot fires from the loop that waitFor turns below, so the coroutine is already
        // suspended on the beacon when the event comes.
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
                // The delete at the end of the test then gets a null pointer and does nothing,
                // instead of deleting the beacon twice.
                beacon = nullptr;
                break;
            case Event::none:
                break;
            }
        });
        QElapsedTimer clock;
        clock.start();
        const SignalWait::End ended = QCoro::waitFor([](Beacon* b,
                                                         qint64 ms) -> QCoro::Task<SignalWait::End> {
            SignalWait wait = (ms < 0 ? SignalWait::withoutLimit() : SignalWait(ms))
                                  .on(b, &Beacon::pinged)
                                  .on(b, &Beacon::other);
            co_return co_await wait;
        }(beacon, limitMs));
        QCOMPARE(ended, end);
        QVERIFY(clock.elapsed() < atMostMs);
        if (event == Event::none) {
            // The limit in this row is 50 ms. 40 leaves room for a timer that fires a little
            // early, while a wait that returned at once still fails.
            QVERIFY(clock.elapsed() >= 40);
        }
        if (limitMs < 0) {
            // Only the shot at 20 ms can end these rows; an earlier end would mean that -1 was
            // taken for a limit already over.
            QVERIFY(clock.elapsed() >= 15);
        }
        delete beacon;
    }

    void signalWaitOnAGoneSenderIsReadyAtOnce()
    {
        auto* sender = new Beacon;
        SignalWait wait = SignalWait(60000).on(sender, &Beacon::pinged);
        // Called directly, await_ready() tells whether a co_await would suspend. It has to change
        // right after the delete, with no turn of the loop in between and 60 s still on the limit.
        QVERIFY(!wait.await_ready());
        delete sender;
        QVERIFY(wait.await_ready());
    }

    void signalWaitResumesOutsideTheSignal_data()
    {
        QTest::addColumn<bool>("beforeTheNextPoll");
        QTest::newRow("queued") << false;
        QTest::newRow("before the next poll") << true;
    }

    void signalWaitResumesOutsideTheSignal()
    {
        QFETCH(bool, beforeTheNextPoll);
        Beacon beacon;
        bool resumed = false;
        bool resumedInsideEmit = false;
        auto task = [](Beacon* b, bool* done, bool beforePoll) -> QCoro::Task<> {
            if (beforePoll) {
                // The temporary wait lives to the end of the whole co_await expression, so it
                // stays in the frame across the suspension.
                co_await SignalWait(5000).on(b, &Beacon::pinged).beforeTheNextPoll();
            } else {
                co_await SignalWait(5000).on(b, &Beacon::pinged);
            }
            *done = true;
        }(&beacon, &resumed, beforeTheNextPoll);
        QTimer::singleShot(10, [&] {
            Q_EMIT beacon.pinged();
            // Copied the moment the emit returns: a coroutine resumed from inside the signal would
            // have set the flag by now. The flag alone cannot tell, since it ends up true either
            // way.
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
        // Each call runs up to the closed gate and suspends there, so the waiters queue in the
        // order of these two lines.
        auto first = waiter(&gate, &order, QStringLiteral("first"));
        auto second = waiter(&gate, &order, QStringLiteral("second"));
        QCoreApplication::processEvents();
        QVERIFY(order.isEmpty());
        gate.open();
        QVERIFY2(order.isEmpty(), "waiters must not run inside open()");
        // Waiting for the second task before the first shows that the order in the log comes from
        // the gate, not from the order in which the test waits.
        QCoro::waitFor(std::move(second));
        QCoro::waitFor(std::move(first));
        QCOMPARE(order, QStringList({ QStringLiteral("first"), QStringLiteral("second") }));
    }

    // A timed pause that belongs to an object: its time runs out, and the wait leaves nothing
    // listening on the object.
    void aPauseEndsWhenItsTimeIsUp()
    {
        Beacon owner;
        std::optional<SignalWait::End> answer;
        QElapsedTimer clock;
        clock.start();
        auto task = [](Beacon* o, std::optional<SignalWait::End>* out) -> QCoro::Task<> {
            *out = co_await SignalWait(std::chrono::milliseconds(30)).on(o, &QObject::destroyed);
        }(&owner, &answer);
        // Shows that the count does see a pending wait; without this the zero at the end would
        // prove nothing.
        QVERIFY(owner.endWatchers() > 0);
        QCoro::waitFor(std::move(task));
        QCOMPARE(answer, std::optional(SignalWait::End::timeUp));
        // A coarse timer may fire up to 5 % early: what counts is that the pause waited its time.
        QVERIFY(clock.elapsed() >= 28);
        QCOMPARE(owner.endWatchers(), 0);
    }

    // The end of a watched object finishes every waiting coroutine inside the destruction, with
    // no turn of the event loop: a program that closes right after still frees their frames. So
    // does a wait that a signal or its time had already ended, whose coroutine had not gone on yet.
    void waitsEndInsideTheDestructionOfWhatTheyWatch_data()
    {
        QTest::addColumn<Event>("before");
        QTest::newRow("waiting") << Event::none;
        QTest::newRow("signalled, not yet resumed") << Event::signal;
    }

    void waitsEndInsideTheDestructionOfWhatTheyWatch()
    {
        QFETCH(Event, before);
        auto owner = std::make_unique<Beacon>();
        QStringList log;
        auto waiter = [](Beacon* o, QStringList* out, QString name) -> QCoro::Task<> {
            // destroyed() is listed here like any other signal, yet the answer must be gone; a
            // wait that took it for a plain signal would log " other".
            const SignalWait::End end = co_await SignalWait(std::chrono::hours(1))
                                            .on(o, &Beacon::pinged)
                                            .on(o, &QObject::destroyed);
            out->append(
                name + (end == SignalWait::End::gone ? QStringLiteral(" gone") : QStringLiteral(" other")));
        };
        auto first = waiter(owner.get(), &log, QStringLiteral("first"));
        auto second = waiter(owner.get(), &log, QStringLiteral("second"));
        if (before == Event::signal) {
            // Ends both waits, but no loop turn follows before the reset, so the coroutines are
            // still suspended and this row expects " gone" too.
            Q_EMIT owner->pinged();
        }
        QVERIFY(!first.isReady());
        QVERIFY(!second.isReady());
        owner.reset();
        QVERIFY(first.isReady());
        QVERIFY(second.isReady());
        // Which of the two finishes first is not part of the check.
        log.sort();
        QCOMPARE(log, QStringList({ QStringLiteral("first gone"), QStringLiteral("second gone") }));
        // The resume the signal had queued is dropped with the wait: nothing runs twice.
        QCoreApplication::processEvents();
        QCOMPARE(log.size(), 2);
    }

    // A wait on an object that is already gone does not wait.
    void aWaitOnAGoneObjectDoesNotWait()
    {
        QList<SignalWait::End> answers;
        auto task = [](QList<SignalWait::End>* out) -> QCoro::Task<> {
            // The cast gives the null sender a type that fits &QObject::destroyed.
            out->append(co_await SignalWait(std::chrono::hours(1))
                            .on(static_cast<QObject*>(nullptr), &QObject::destroyed));
            auto* doomed = new Beacon;
            // The other way to meet a gone object: the wait is built while the beacon lives and
            // awaited after its end.
            SignalWait wait = SignalWait(std::chrono::hours(1)).on(doomed, &Beacon::pinged);
            delete doomed;
            out->append(co_await wait);
        }(&answers);
        // With limits of an hour and no turn of the loop, the task can be ready here only if
        // neither co_await suspended.
        QVERIFY(task.isReady());
        QCOMPARE(answers, QList<SignalWait::End>({ SignalWait::End::gone, SignalWait::End::gone }));
    }

    // A wait that ended hears nothing more of what it watched, though it lives on in its frame:
    // the coroutine's next wait is the only one that counts.
    void anEndedWaitIgnoresWhatFollows()
    {
        auto first = std::make_unique<Beacon>();
        Beacon second;
        QStringList log;
        auto task = [](Beacon* a, Beacon* b, QStringList* out) -> QCoro::Task<> {
            SignalWait once = SignalWait(std::chrono::hours(1)).on(a, &Beacon::pinged);
            co_await once;
            out->append(QStringLiteral("first"));
            SignalWait next = SignalWait(std::chrono::hours(1)).on(b, &Beacon::pinged);
            co_await next;
            out->append(QStringLiteral("second"));
        }(first.get(), &second, &log);
        Q_EMIT first->pinged();
        // The resume comes through the loop; once the log has its first line the coroutine has
        // gone on to its wait for the second beacon.
        QVERIFY(QTest::qWaitFor([&] { return log.size() == 1; }, 2000));
        // The finished wait must ignore both a second ping and the end of its sender. A stray
        // resume would carry the coroutine past its second wait and add a line to the log too
        // early.
        Q_EMIT first->pinged();
        first.reset();
        QCoreApplication::processEvents();
        QCOMPARE(log, QStringList({ QStringLiteral("first") }));
        QVERIFY(!task.isReady());
        Q_EMIT second.pinged();
        QCoro::waitFor(std::move(task));
        QCOMPARE(log, QStringList({ QStringLiteral("first"), QStringLiteral("second") }));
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
        // Checked before waitFor turns any loop: the coroutine must have run to its end inside the
        // call that created it.
        QVERIFY(done);
        QCoro::waitFor(std::move(task));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_Awaiters)
#include "tst_awaiters.moc"
