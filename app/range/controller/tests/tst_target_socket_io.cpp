#include "range/controller/target_socket_io.h"

#include <QCoroTask>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using tarvex::Json;

class tst_TargetSocketIo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A window's reply that the machine has received when the window ends is the target's answer in
    // time, even when the loop, held up, has not yet read it.
    void aWindowTakesTheReplyThatCameBeforeItsEnd()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        auto client = std::make_unique<QTcpSocket>();
        client->connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), server.serverPort());
        QVERIFY(client->waitForConnected(5000));
        QVERIFY(server.waitForNewConnection(5000));
        QTcpSocket* target = server.nextPendingConnection();
        QVERIFY(target != nullptr);
        // The target answers the moment it reads the command.
        connect(target, &QIODevice::readyRead, target, [target] {
            target->readAll();
            target->write("{\"ECHO\":1}\n");
            target->flush();
        });

        QVERIFY(writeTargetCommand(client.get(), Json { { "ECHO", 1 } }));
        QVERIFY(client->flush());
        QByteArray received;
        QCoro::Task<bool> window
            = readTargetUntil(QPointer<QTcpSocket>(client.get()), QDeadlineTimer(50), [&](const QByteArray& bytes) {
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
    // time-out error that the controller would take for a lost target.
    void readingAnIdleLinkLeavesItUnharmed()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        QTcpSocket client;
        client.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), server.serverPort());
        QVERIFY(client.waitForConnected(5000));
        QVERIFY(server.waitForNewConnection(5000));
        QTcpSocket* target = server.nextPendingConnection();
        QVERIFY(target != nullptr);
        QSignalSpy errors(&client, &QAbstractSocket::errorOccurred);
        QVERIFY(!readArrivedBytes(&client));
        QCOMPARE(errors.count(), 0);
        QCOMPARE(client.error(), QAbstractSocket::UnknownSocketError);
        QCOMPARE(client.state(), QAbstractSocket::ConnectedState);

        // Bytes on the machine but not yet read by the loop are read at once.
        target->write("{\"ACK\":\"SET_COMP\"}\n");
        QVERIFY(target->flush());
        QVERIFY(readArrivedBytes(&client));
        QCOMPARE(client.readAll(), QByteArray("{\"ACK\":\"SET_COMP\"}\n"));
        QCOMPARE(errors.count(), 0);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TargetSocketIo)
#include "tst_target_socket_io.moc"
