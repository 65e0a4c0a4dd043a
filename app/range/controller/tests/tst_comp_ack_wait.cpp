#include "platform/readiness_set.h"
#include "range/controller/comp_session.h"
#include "range/controller/target_socket.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <QCoroTask>

#include <functional>
#include <memory>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;

namespace
{

// A guard against a hang, not a speed asked for: every wait below ends within a few passes of the
// loop, and one that does not would otherwise hold the runner until its own time-out.
constexpr int kAckWaitGuardMs = 20000;
// Longer than any test runs: only the reply or the waiter's end stops these waits.
constexpr qint64 kAckWaitLongMs = 600000;

struct AckOutcome {
    int resumes = 0;
    SignalWait::End end = SignalWait::End::gone;
    std::function<void()> then;
};

QCoro::Task<> awaitAck(QPointer<CompAckWaiter> waiter, qint64 ms, AckOutcome* out)
{
    const SignalWait::End end = co_await ackWait(waiter.data(), ms);
    out->end = end;
    ++out->resumes;
    if (out->then) {
        out->then();
    }
}

// Runs the loop as the application does until the wait has gone on; false when the guard ended it.
bool runUntilAckResumed(AckOutcome& out)
{
    if (out.resumes > 0) {
        return true;
    }
    QEventLoop loop;
    bool guarded = false;
    out.then = [&loop] { loop.quit(); };
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] {
        guarded = true;
        loop.quit();
    });
    guard.start(kAckWaitGuardMs);
    loop.exec();
    out.then = {};
    return !guarded && out.resumes > 0;
}

// One more pass of the loop, for anything left queued.
void ackWaitPass()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

class tst_CompAckWait : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goesOnBeforeTheLoopPollsAgain_data()
    {
        QTest::addColumn<bool>("fromSocket");
        QTest::newRow("reply handed on by a timer") << false;
        QTest::newRow("reply read from a socket") << true;
    }

    // The next target of a sweep is asked in the pass that read the answer before: each further
    // pass is another poll of the loop's sockets.
    void goesOnBeforeTheLoopPollsAgain()
    {
        QFETCH(bool, fromSocket);
        QObject owner;
        QTcpServer server;
        auto readiness = std::make_shared<ReadinessSet>();
        std::unique_ptr<TargetSocket> client;
        QPointer<QTcpSocket> peer;
        if (fromSocket) {
            QVERIFY(server.listen(QHostAddress::LocalHost, 0));
            client = std::make_unique<TargetSocket>(readiness);
            client->connectToHost(QHostAddress::LocalHost, server.serverPort());
            QTRY_VERIFY_WITH_TIMEOUT(
                client->state() == QAbstractSocket::ConnectedState && server.hasPendingConnections(), kAckWaitGuardMs);
            peer = server.nextPendingConnection();
            QVERIFY(peer);
        }
        auto* waiter = new CompAckWaiter(&owner);
        AckOutcome out;
        awaitAck(waiter, kAckWaitLongMs, &out);
        QCOMPARE(out.resumes, 0);

        bool answered = false;
        int blocksAfterAnswer = 0;
        const QMetaObject::Connection counting = connect(
            QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &owner, [&] {
                if (answered && out.resumes == 0) {
                    ++blocksAfterAnswer;
                }
            });
        const auto answer = [&] {
            waiter->complete(Json { { "ACK", "COMP_CHECK" }, { "SYNCED", true } });
            answered = true;
        };
        if (fromSocket) {
            connect(client.get(), &TargetSocket::readyRead, &owner, [&] {
                client->readAll();
                if (!answered) {
                    answer();
                }
            });
            peer->write("{}\n");
            peer->flush();
        } else {
            QTimer::singleShot(0, &owner, answer);
        }
        QVERIFY(runUntilAckResumed(out));
        disconnect(counting);
        QVERIFY(answered);
        QCOMPARE(out.end, SignalWait::End::signal);
        QCOMPARE(blocksAfterAnswer, 0);
        ackWaitPass();
        QCOMPARE(out.resumes, 1);
    }

    void endsOnceWithWhatCameFirst_data()
    {
        QTest::addColumn<bool>("replyFirst");
        QTest::addColumn<int>("end");
        QTest::newRow("reply, then the time") << true << int(SignalWait::End::signal);
        QTest::newRow("the time, then a reply") << false << int(SignalWait::End::timeUp);
    }

    void endsOnceWithWhatCameFirst()
    {
        QFETCH(bool, replyFirst);
        QFETCH(int, end);
        QObject owner;
        auto* waiter = new CompAckWaiter(&owner);
        AckOutcome out;
        // A time already over: its end is due in the first pass, with the reply or without it.
        awaitAck(waiter, 0, &out);
        if (replyFirst) {
            waiter->complete(Json { { "ACK", "COMP_CHECK" } });
        }
        QVERIFY(runUntilAckResumed(out));
        if (!replyFirst) {
            waiter->complete(Json { { "ACK", "COMP_CHECK" } });
        }
        ackWaitPass();
        ackWaitPass();
        QCOMPARE(out.resumes, 1);
        QCOMPARE(int(out.end), end);
    }

    void goesOnAtOnceWhenTheWaiterGoes_data()
    {
        QTest::addColumn<bool>("answeredFirst");
        QTest::newRow("while it waits") << false;
        QTest::newRow("answered, before it went on") << true;
    }

    // A closing program turns its loop no more: the wait must not wait for a pass of it.
    void goesOnAtOnceWhenTheWaiterGoes()
    {
        QFETCH(bool, answeredFirst);
        QPointer<CompAckWaiter> waiter = new CompAckWaiter;
        AckOutcome out;
        awaitAck(waiter, kAckWaitLongMs, &out);
        if (answeredFirst) {
            waiter->complete(Json { { "ACK", "COMP_CHECK" } });
        }
        QCOMPARE(out.resumes, 0);
        delete waiter.data();
        QCOMPARE(out.resumes, 1);
        QCOMPARE(out.end, SignalWait::End::gone);
        ackWaitPass();
        QCOMPARE(out.resumes, 1);
    }

    void aReplyOutsideADispatchStillWakesTheLoop_data()
    {
        QTest::addColumn<bool>("whileAboutToBlock");
        QTest::newRow("before the loop runs") << false;
        QTest::newRow("while the loop says it is about to block") << true;
    }

    // Nothing else is due: a wait ended where the loop does not see it would sleep until the guard.
    void aReplyOutsideADispatchStillWakesTheLoop()
    {
        QFETCH(bool, whileAboutToBlock);
        QObject owner;
        auto* waiter = new CompAckWaiter(&owner);
        AckOutcome out;
        awaitAck(waiter, -1, &out);
        const auto answer = [waiter] { waiter->complete(Json { { "ACK", "COMP_CHECK" } }); };
        if (whileAboutToBlock) {
            connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &owner,
                [&, answer] {
                    if (!waiter->isCompleted()) {
                        answer();
                    }
                });
        } else {
            answer();
        }
        QCOMPARE(out.resumes, 0);
        QVERIFY(runUntilAckResumed(out));
        QCOMPARE(out.end, SignalWait::End::signal);
    }

    void aWaiterAlreadyGoneDoesNotWait()
    {
        AckOutcome gone;
        awaitAck(nullptr, kAckWaitLongMs, &gone);
        QCOMPARE(gone.resumes, 1);
        QCOMPARE(gone.end, SignalWait::End::gone);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_CompAckWait)

#include "tst_comp_ack_wait.moc"
