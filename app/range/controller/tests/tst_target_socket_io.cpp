#include "range/controller/target_socket_io.h"

#include "platform/readiness_set.h"
#include "target_socket_pair.h"

#include <QCoroTask>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <memory>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using tarvex::Json;
using tarvex::ReadinessSet;


class tst_TargetSocketIo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A window's reply that the machine has received when the window ends is the target's answer in
    // time, even when the loop, held up, has not yet read it.
    void aWindowTakesTheReplyThatCameBeforeItsEnd()
    {
        TargetSocketPair link;
        QVERIFY(link.open());
        QTcpSocket* target = link.target;
        // The target answers the moment it reads the command.
        connect(target, &QIODevice::readyRead, target, [target] {
            target->readAll();
            target->write("{\"ECHO\":1}\n");
            target->flush();
        });

        QVERIFY(writeTargetCommand(link.client.get(), Json { { "ECHO", 1 } }));
        QCOMPARE(link.client->bytesToWrite(), qint64(0));
        QByteArray received;
        QCoro::Task<bool> window = readTargetUntil(
            QPointer<TargetSocket>(link.client.get()), QDeadlineTimer(50), [&](const QByteArray& bytes) {
                received += bytes;
                return false;
            });
        // The loop held past the window: when it runs again the target reads the command and
        // answers in the same pass in which the window's end falls due.
        QThread::msleep(150);
        QVERIFY(QCoro::waitFor(window));
        QCOMPARE(received, QByteArray("{\"ECHO\":1}\n"));
    }

    // Reading what has arrived on an idle link finds nothing and leaves the link as it was: no
    // error that the controller would take for a lost target.
    void readingAnIdleLinkLeavesItUnharmed()
    {
        TargetSocketPair link;
        QVERIFY(link.open());
        TargetSocket& client = *link.client;
        QSignalSpy errors(&client, &TargetSocket::errorOccurred);
        QVERIFY(!client.readArrived());
        QCOMPARE(errors.count(), 0);
        QCOMPARE(client.state(), QAbstractSocket::ConnectedState);

        // Bytes on the machine but not yet read by the loop are read at once.
        link.target->write("{\"ACK\":\"SET_COMP\"}\n");
        QVERIFY(link.target->flush());
        QVERIFY(QTest::qWaitFor([&] { return client.readArrived() || client.bytesAvailable() > 0; }, 5000));
        QCOMPARE(client.readAll(), QByteArray("{\"ACK\":\"SET_COMP\"}\n"));
        QCOMPARE(errors.count(), 0);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TargetSocketIo)
#include "tst_target_socket_io.moc"
