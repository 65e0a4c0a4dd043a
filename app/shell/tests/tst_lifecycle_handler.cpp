/*
 * Sends method calls from the host side of an in-process messenger link to a LifecycleHandler
 * installed on the app side, and checks the replies and the exit work that runs before them. A
 * test registers its exit steps first, installs the handler, calls invoke() and then waits on the
 * reply count. Steps and replies write into one shared Journal, so a single list shows their
 * relative order. Whether the exit work runs also depends on the process-wide controller flag,
 * which is reset around each test.
 */
#include "channel/host_interface.h"
#include "channel/messenger_link.h"
#include "channel/method_channel.h"
#include "shell/lifecycle_handler.h"
#include "shell/process_state.h"

#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include <QCoroTimer>
#include <QTest>
#include <chrono>
#include <memory>
#include <stdexcept>
#include "tests/support/test_runner.h"

using namespace std::chrono_literals;
using tarvex::channel::MessengerLink;
using tarvex::channel::MethodChannel;
using tarvex::channel::MethodResult;
using tarvex::channel::Value;
using tarvex::shell::LifecycleHandler;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

// Records the order in which the exit work and the replies happen.
struct Journal {
    // Steps and reply callbacks append to this same list, so comparing it checks order as well as
    // presence.
    QStringList events;
    int replies = 0;
    // Empty until the first reply, so the tests wait for replies to reach 1 before they
    // dereference it.
    std::optional<MethodResult> lastResult;
};

// Sends one call without arguments and returns without waiting for the answer. The callback keeps
// a reference to the journal, so the journal has to be alive when the reply arrives.
void invoke(MessengerLink& link, const QString& method, Journal& journal)
{
    // The channel is a temporary that is gone at the end of this statement, so the reply has to
    // arrive without it.
    MethodChannel(QString::fromLatin1(tarvex::channel::kLifecycleChannel), link.hostSide())
        .invokeMethod(method, Value(), [&journal](const MethodResult& result) {
            journal.events.append(QStringLiteral("reply"));
            journal.lastResult = result;
            // Raised last, so a test that sees the new count also finds the event and the result
            // in place.
            ++journal.replies;
        });
}

LifecycleHandler::ExitStep sleepingStep(Journal& journal, std::chrono::milliseconds duration)
{
    // Captures of a coroutine lambda live in the lambda object, not in the coroutine frame. The
    // stored step must therefore stay alive while the sleep is suspended, or the line after it
    // would read a dead journal reference and duration.
    return [&journal, duration]() -> QCoro::Task<void> {
        journal.events.append(QStringLiteral("step started"));
        co_await QCoro::sleepFor(duration);
        journal.events.append(QStringLiteral("step done"));
    };
}

} // namespace

class tst_LifecycleHandler : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<tarvex::test::TestHome>();
        // The flag belongs to the process, not to a handler, so a test that needs an active
        // controller has to switch it on itself.
        tarvex::shell::setControllerActive(false);
    }

    void cleanup()
    {
        // A failed check returns from the test function early, so the flag is cleared here, where
        // it happens after a failure too.
        tarvex::shell::setControllerActive(false);
        m_home.reset();
    }

    void repliesAtOnceWithoutController()
    {
        MessengerLink link;
        LifecycleHandler handler;
        Journal journal;
        // This step must not run. If it did, "step started" would come before "reply" and the
        // exact list comparison below would fail.
        handler.addExitStep(sleepingStep(journal, 300ms));
        handler.install(link.appSide());

        invoke(link, QStringLiteral("appWillTerminate"), journal);
        QVERIFY(waitUntil([&] { return journal.replies == 1; }));
        QCOMPARE(journal.events, QStringList { QStringLiteral("reply") });
        QVERIFY(journal.lastResult->isSuccess());
        QVERIFY(journal.lastResult->value().isNull());
    }

    void repliesAfterTheExitWork()
    {
        tarvex::shell::setControllerActive(true);
        MessengerLink link;
        LifecycleHandler handler;
        Journal journal;
        handler.addExitStep(sleepingStep(journal, 300ms));
        // This step never suspends; co_return is what makes the lambda a coroutine. Started side
        // by side with the first step, it would log during the 300 ms sleep, so finding it after
        // "step done" shows that steps run one after another.
        handler.addExitStep([&journal]() -> QCoro::Task<void> {
            journal.events.append(QStringLiteral("second step"));
            co_return;
        });
        handler.install(link.appSide());

        invoke(link, QStringLiteral("appWillTerminate"), journal);
        QVERIFY(waitUntil([&] { return journal.replies == 1; }));
        const QStringList expected { QStringLiteral("step started"), QStringLiteral("step done"),
            QStringLiteral("second step"), QStringLiteral("reply") };
        QCOMPARE(journal.events, expected);
        QVERIFY(journal.lastResult->isSuccess());
        QVERIFY(journal.lastResult->value().isNull());
    }

    void secondRequestDoesNoNewWork()
    {
        tarvex::shell::setControllerActive(true);
        MessengerLink link;
        LifecycleHandler handler;
        Journal journal;
        handler.addExitStep(sleepingStep(journal, 50ms));
        handler.install(link.appSide());

        invoke(link, QStringLiteral("appWillTerminate"), journal);
        QVERIFY(waitUntil([&] { return journal.replies == 1; }));
        // Sent after the first reply has arrived. It must be answered as well, but the count of
        // "step started" stays at 1.
        invoke(link, QStringLiteral("appWillTerminate"), journal);
        QVERIFY(waitUntil([&] { return journal.replies == 2; }));
        QCOMPARE(journal.events.count(QStringLiteral("step started")), 1);
        QVERIFY(journal.lastResult->isSuccess());
    }

    void otherMethodsGetEmptyReplyWithoutWork_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("other name") << QStringLiteral("appDidResume");
        // Differs from the real name in its first letter alone, so method names have to match by
        // exact case.
        QTest::newRow("case differs") << QStringLiteral("AppWillTerminate");
        QTest::newRow("empty") << QString();
    }

    void otherMethodsGetEmptyReplyWithoutWork()
    {
        QFETCH(QString, method);
        // With the controller active, the exit work could run, so its absence is due to the method
        // name and not to the flag.
        tarvex::shell::setControllerActive(true);
        MessengerLink link;
        LifecycleHandler handler;
        Journal journal;
        handler.addExitStep(sleepingStep(journal, 300ms));
        handler.install(link.appSide());

        invoke(link, method, journal);
        QVERIFY(waitUntil([&] { return journal.replies == 1; }));
        QCOMPARE(journal.events, QStringList { QStringLiteral("reply") });
        QVERIFY(journal.lastResult->isSuccess());
        QVERIFY(journal.lastResult->value().isNull());

        // The exit work is still available to the real request.
        invoke(link, QStringLiteral("appWillTerminate"), journal);
        // The second reply comes after the 300 ms step, so "step done" must be in the journal once
        // by now.
        QVERIFY(waitUntil([&] { return journal.replies == 2; }));
        QCOMPARE(journal.events.count(QStringLiteral("step done")), 1);
    }

    void failingStepStillGetsReply_data()
    {
        QTest::addColumn<bool>("throwsAfterWaiting");
        // The two rows throw on either side of a suspension: before the first co_await, and after
        // the event loop has resumed the step.
        QTest::newRow("throws at once") << false;
        QTest::newRow("throws after waiting") << true;
    }

    void failingStepStillGetsReply()
    {
        QFETCH(bool, throwsAfterWaiting);
        tarvex::shell::setControllerActive(true);
        MessengerLink link;
        LifecycleHandler handler;
        Journal journal;
        // The co_await in the body makes this a coroutine even when the branch is not taken, so
        // the exception is held in the task and surfaces where the task is awaited, not at the
        // call.
        handler.addExitStep([throwsAfterWaiting]() -> QCoro::Task<void> {
            if (throwsAfterWaiting) {
                co_await QCoro::sleepFor(50ms);
            }
            throw std::runtime_error("target gone");
        });
        // Registered after the failing step, to show that an exception does not keep later steps
        // from running.
        handler.addExitStep(sleepingStep(journal, 10ms));
        handler.install(link.appSide());

        invoke(link, QStringLiteral("appWillTerminate"), journal);
        QVERIFY(waitUntil([&] { return journal.replies == 1; }));
        QVERIFY(journal.lastResult->isSuccess());
        QCOMPARE(journal.events.last(), QStringLiteral("reply"));
        QVERIFY(journal.events.contains(QStringLiteral("step done")));
    }

    void handlerGoneStillReplies()
    {
        MessengerLink link;
        Journal journal;
        {
            // The handler is destroyed at the end of this block while the link lives on, so the
            // call below meets a link whose handler is gone and must still be answered with
            // success.
            LifecycleHandler handler;
            handler.install(link.appSide());
        }
        invoke(link, QStringLiteral("appWillTerminate"), journal);
        QVERIFY(waitUntil([&] { return journal.replies == 1; }));
        QVERIFY(journal.lastResult->isSuccess());
    }

    void processValuesHaveSettingsDefaults()
    {
        // Nothing in this test sets these values, so it pins what a caller reads before any
        // change: enabled, and 6 seconds.
        QVERIFY(tarvex::shell::finalsLdStandingsEnabled());
        QCOMPARE(tarvex::shell::finalsChampionHoldSeconds(), 6);
    }

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
};

// The Q_OBJECT class is defined in a .cpp file, so its moc code has to be included below, after
// the class definition.
TARVEX_TEST_GUILESS_MAIN(tst_LifecycleHandler)
#include "tst_lifecycle_handler.moc"
