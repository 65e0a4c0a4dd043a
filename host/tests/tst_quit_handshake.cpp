/*
 * Checks how the host decides that it may quit: it asks the application over the lifecycle channel
 * and approves the quit on an answer, after a timeout, or at once when there is no application
 * view to ask for. A MessengerLink joins the two sides within one process, so the test can play
 * the application with the real LifecycleHandler or with a raw handler that answers as it likes.
 * Answers and timeouts arrive through the event loop, so tests have to let it run before they look
 * at the approvals.
 */
#include "channel/host_interface.h"
#include "channel/messenger_link.h"
#include "channel/method_channel.h"
#include "host/quit_handshake.h"
#include "shell/lifecycle_handler.h"
#include "shell/process_state.h"

#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include <QCoroTimer>
#include <QMainWindow>
#include <QTest>
#include <chrono>
#include <memory>
#include "tests/support/test_runner.h"

using namespace std::chrono_literals;
using tarvex::channel::MessengerLink;
using tarvex::channel::MethodCall;
using tarvex::channel::MethodChannel;
using tarvex::channel::MethodReply;
using tarvex::host::QuitHandshake;
using tarvex::shell::LifecycleHandler;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

// A host window with the application's view installed, the link between the
// two sides and a record of every approval.
struct Fixture {
    // Declared before the handshake, which is built from its host side, so that it is constructed
    // first and destroyed last.
    MessengerLink link;
    QMainWindow window;
    // Owned by the window once it is the central widget, so it is not deleted here.
    QWidget* view = new QWidget;
    QuitHandshake handshake { link.hostSide() };
    QList<QuitHandshake::Outcome> approvals;
    // Exit work and approval go into one list, so that their order can be compared and not just
    // their presence.
    QStringList events;

    Fixture()
    {
        window.setCentralWidget(view);
        handshake.setAppView(&window, view);
        QObject::connect(
            &handshake, &QuitHandshake::quitApproved, &window, [this](QuitHandshake::Outcome outcome) {
                approvals.append(outcome);
                events.append(QStringLiteral("quit"));
            });
    }

    // The application answers through its real lifecycle handler after its exit work.
    void installLifecycleHandler(LifecycleHandler& handler, std::chrono::milliseconds exitWork)
    {
        tarvex::shell::setControllerActive(true);
        handler.addExitStep([this, exitWork]() -> QCoro::Task<void> {
            events.append(QStringLiteral("exit work started"));
            // Suspends the step without blocking the thread. The event loop goes on, and with it
            // the handshake's timeout, which can thus run out during the exit work.
            co_await QCoro::sleepFor(exitWork);
            events.append(QStringLiteral("exit work done"));
        });
        handler.install(link.appSide());
    }

    // Plays an application whose reply is up to the given function. A function that does nothing
    // with the reply stands for an application that never answers.
    void installRawHandler(std::function<void(MethodReply&)> answer)
    {
        // The channel object is a temporary; the tests count on the handler staying registered
        // with the link after it is gone.
        MethodChannel(QString::fromLatin1(tarvex::channel::kLifecycleChannel), link.appSide())
            .setMethodCallHandler([this, answer](const MethodCall& call, MethodReply reply) {
                events.append(QStringLiteral("asked ") + call.method);
                answer(reply);
            });
    }
};

} // namespace

class tst_QuitHandshake : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<tarvex::test::TestHome>();
        // This state belongs to the process and not to a Fixture, so a test that turned it on
        // would otherwise pass it on to the next one.
        tarvex::shell::setControllerActive(false);
    }

    void cleanup()
    {
        tarvex::shell::setControllerActive(false);
        m_home.reset();
    }

    void quitsWhenTheApplicationAnswersAtOnce()
    {
        Fixture f;
        LifecycleHandler handler;
        handler.install(f.link.appSide());

        f.handshake.requestQuit();
        // The request only starts the handshake: it is under way when requestQuit() returns, but
        // the answer has not arrived yet.
        QVERIFY(f.handshake.isQuitting());
        QVERIFY(f.approvals.isEmpty());
        QVERIFY(waitUntil([&] { return !f.approvals.isEmpty(); }));
        QCOMPARE(f.approvals.first(), QuitHandshake::Outcome::Answered);
    }

    void quitsAfterTheExitWorkAndIgnoresTheFallback()
    {
        Fixture f;
        LifecycleHandler handler;
        f.installLifecycleHandler(handler, 500ms);

        f.handshake.requestQuit();
        QVERIFY(waitUntil([&] { return !f.approvals.isEmpty(); }, 5000));
        QCOMPARE(f.approvals.first(), QuitHandshake::Outcome::Answered);
        const QStringList expected { QStringLiteral("exit work started"), QStringLiteral("exit work done"),
            QStringLiteral("quit") };
        QCOMPARE(f.events, expected);

        // Past the fallback: it finds the quit approved and does nothing.
        spinFor(2300);
        // At least 500 + 2300 = 2800 ms after the request, so the 2 s fallback has had its chance
        // to approve a second time.
        QCOMPARE(f.approvals.size(), 1);
    }

    void quitsAfterTheFallbackWhenNobodyAnswers()
    {
        Fixture f;
        f.installRawHandler([](MethodReply&) {});

        f.handshake.requestQuit();
        // Together with the next wait this sets a range: no approval in the first 1.2 s, then one
        // within a further 3 s. Comparing the complete list also rules out a second approval.
        spinFor(1200);
        QVERIFY(f.approvals.isEmpty());
        QVERIFY(waitUntil([&] { return !f.approvals.isEmpty(); }, 3000));
        QCOMPARE(f.approvals, QList { QuitHandshake::Outcome::TimedOut });
        QCOMPARE(f.events.first(), QStringLiteral("asked appWillTerminate"));
    }

    void lateAnswerHasNoEffect()
    {
        Fixture f;
        // Shorter than the 700 ms of exit work, so the timeout comes first, at about 200 ms, and
        // the answer some 500 ms later, when the quit is already approved.
        f.handshake.setTimeout(200ms);
        LifecycleHandler handler;
        f.installLifecycleHandler(handler, 700ms);

        f.handshake.requestQuit();
        QVERIFY(waitUntil([&] { return !f.approvals.isEmpty(); }));
        QCOMPARE(f.approvals.first(), QuitHandshake::Outcome::TimedOut);
        QVERIFY(waitUntil([&] { return f.events.contains(QStringLiteral("exit work done")); }));
        // The step is done before the handler's reply has reached the host, so the reply gets a
        // little time to arrive.
        spinFor(100);
        QCOMPARE(f.approvals.size(), 1);
    }

    // An error, a "not implemented" and the lack of a handler all count as Answered: the host
    // needs to know that nobody is still working, not that the work succeeded.
    void anyAnswerQuitsAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("error") << QStringLiteral("error");
        QTest::newRow("not implemented") << QStringLiteral("notImplemented");
        QTest::newRow("no handler") << QStringLiteral("none");
    }

    void anyAnswerQuitsAtOnce()
    {
        QFETCH(QString, kind);
        Fixture f;
        if (kind == QStringLiteral("error")) {
            f.installRawHandler(
                [](MethodReply& reply) { reply.error(QStringLiteral("busy"), QStringLiteral("no")); });
        } else if (kind == QStringLiteral("notImplemented")) {
            f.installRawHandler([](MethodReply& reply) { reply.notImplemented(); });
        }
        f.handshake.requestQuit();
        // The limit of 1 s is below the fallback, so an approval in time cannot come from the
        // timeout.
        QVERIFY(waitUntil([&] { return !f.approvals.isEmpty(); }, 1000));
        QCOMPARE(f.approvals.first(), QuitHandshake::Outcome::Answered);
    }

    void quitsAtOnceWithoutAppView_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("no window") << QStringLiteral("window");
        QTest::newRow("no view") << QStringLiteral("view");
        QTest::newRow("another central widget") << QStringLiteral("replaced");
        QTest::newRow("never set") << QStringLiteral("unset");
    }

    void quitsAtOnceWithoutAppView()
    {
        QFETCH(QString, missing);
        MessengerLink link;
        int asked = 0;
        MethodChannel(QString::fromLatin1(tarvex::channel::kLifecycleChannel), link.appSide())
            .setMethodCallHandler([&asked](const MethodCall&, MethodReply reply) {
                ++asked;
                reply.success();
            });
        auto window = std::make_unique<QMainWindow>();
        // Becomes null when the view is destroyed, be it directly or together with its window, so
        // the test holds no dangling pointer.
        QPointer<QWidget> view = new QWidget;
        window->setCentralWidget(view);
        QuitHandshake handshake(link.hostSide());
        if (missing != QStringLiteral("unset")) {
            handshake.setAppView(window.get(), view);
        }
        if (missing == QStringLiteral("window")) {
            window.reset();
        } else if (missing == QStringLiteral("view")) {
            delete view;
        } else if (missing == QStringLiteral("replaced")) {
            // The window lets go of the old view but deletes it only later, from the event loop.
            // The handshake must therefore see that the view is no longer the central widget, not
            // just that it still exists.
            window->setCentralWidget(new QWidget);
        }
        QList<QuitHandshake::Outcome> approvals;
        connect(&handshake, &QuitHandshake::quitApproved, this,
            [&approvals](QuitHandshake::Outcome outcome) { approvals.append(outcome); });

        handshake.requestQuit();
        // Checked before the event loop runs again: without a view the approval is given within
        // requestQuit() itself.
        QCOMPARE(approvals, QList { QuitHandshake::Outcome::Immediate });
        // Gives a question that was sent by mistake the time to reach the handler and be counted.
        spinFor(100);
        QCOMPARE(asked, 0);
        QCOMPARE(approvals.size(), 1);
    }

    void repeatedRequestsAskOnce()
    {
        Fixture f;
        int asked = 0;
        f.installRawHandler([&asked](MethodReply& reply) {
            ++asked;
            reply.success();
        });
        f.handshake.requestQuit();
        // Repeats the request while the first question is still open; the third request below
        // comes after the approval. Neither may ask again or approve again.
        f.handshake.requestQuit();
        QVERIFY(waitUntil([&] { return !f.approvals.isEmpty(); }));
        f.handshake.requestQuit();
        spinFor(100);
        QCOMPARE(asked, 1);
        QCOMPARE(f.approvals.size(), 1);
    }

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
};

TARVEX_TEST_MAIN(tst_QuitHandshake)
#include "tst_quit_handshake.moc"
