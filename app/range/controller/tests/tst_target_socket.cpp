/*
 * Runs TargetSocket against a real peer on the loopback address and checks the bytes, signals,
 * state and readiness set it leaves behind. Most tests open a TargetSocketPair, whose client end
 * is the socket under test and whose target end is a plain Qt socket; the refused dial builds its
 * own socket and set. Both ends share the test's thread, so the peer and the socket's readiness
 * handling move on only while QTest::qWaitFor or qWait runs the event loop. Checks made before
 * such a wait therefore show what a call did by itself, and checks after it show what the loop
 * delivered.
 */
#include "range/controller/target_socket.h"

#include "platform/readiness_set.h"
#include "target_socket_pair.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <memory>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using tarvex::ReadinessSet;

namespace
{

constexpr int kSocketGuardMs = TargetSocketPair::kGuardMs;

} // namespace

class tst_TargetSocket : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exchangesLinesBothWays()
    {
        TargetSocketPair link;
        QVERIFY(link.open());
        TargetSocket& client = *link.client;
        QSignalSpy readable(&client, &TargetSocket::readyRead);

        // Ten characters of JSON and the newline make 11 bytes; the return value counts the bytes
        // accepted.
        QCOMPARE(client.write("{\"ECHO\":1}\n"), qint64(11));
        // Out at once: nothing is left for a later pass of the loop.
        QCOMPARE(client.bytesToWrite(), qint64(0));
        QVERIFY(QTest::qWaitFor([&] { return link.target->bytesAvailable() >= 11; }, kSocketGuardMs));
        QCOMPARE(link.target->readAll(), QByteArray("{\"ECHO\":1}\n"));

        link.target->write("{\"x\":1.5}\n{\"x\":2}\n");
        QVERIFY(link.target->flush());
        // The two lines are 10 and 8 bytes, so 18 means both have arrived. They may come in one
        // piece or two, which is why the signal count below is only a lower bound.
        QVERIFY(QTest::qWaitFor([&] { return client.bytesAvailable() >= 18; }, kSocketGuardMs));
        QVERIFY(readable.count() >= 1);
        QCOMPARE(client.readAll(), QByteArray("{\"x\":1.5}\n{\"x\":2}\n"));
        QCOMPARE(client.bytesAvailable(), qint64(0));
        // The socket is one descriptor of the shared set, nothing of the loop's own.
        QCOMPARE(link.readiness->size(), 1);
        QVERIFY(link.readiness->contains(client.socketDescriptor()));
    }

    void aRefusedDialIsAnErrorWithoutADisconnect()
    {
        quint16 closedPort = 0;
        {
            // Listening on port 0 lets the system pick a free port. The probe is destroyed at the
            // end of this block, which leaves a port number that nobody listens on.
            QTcpServer probe;
            QVERIFY(probe.listen(TargetSocketPair::loopback(), 0));
            closedPort = probe.serverPort();
        }
        auto readiness = std::make_shared<ReadinessSet>();
        TargetSocket socket(readiness);
        QSignalSpy errors(&socket, &TargetSocket::errorOccurred);
        QSignalSpy gone(&socket, &TargetSocket::disconnected);
        QSignalSpy connected(&socket, &TargetSocket::connected);
        socket.connectToHost(TargetSocketPair::loopback(), closedPort);
        // The refusal is not reported by connectToHost itself: the state is still connecting here,
        // and the error arrives once the loop runs.
        QCOMPARE(socket.state(), QAbstractSocket::ConnectingState);
        QVERIFY(QTest::qWaitFor([&] { return errors.count() > 0; }, kSocketGuardMs));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().value<QAbstractSocket::SocketError>(),
            QAbstractSocket::ConnectionRefusedError);
        QCOMPARE(socket.errorString(), QStringLiteral("Connection refused"));
        QCOMPARE(socket.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(gone.count(), 0);
        QCOMPARE(connected.count(), 0);
        QCOMPARE(socket.write("x"), qint64(-1));
        // A failed dial must take its descriptor out of the shared set as well, or the set would
        // go on watching a closed one.
        QCOMPARE(readiness->size(), 0);
    }

    // The peer's last lines and its close in one go: the lines are readable when the error is
    // told, then the link is gone, once.
    void thePeersCloseComesAfterItsLastBytes()
    {
        TargetSocketPair link;
        QVERIFY(link.open());
        TargetSocket& client = *link.client;
        QByteArray readAtError;
        QList<QString> order;
        // The slot runs inside the emission, so readAll here sees just what is readable at the
        // moment of the error, before disconnected is told.
        connect(&client, &TargetSocket::errorOccurred, &client, [&](QAbstractSocket::SocketError error) {
            order.append(QStringLiteral("error %1").arg(int(error)));
            readAtError = client.readAll();
        });
        connect(&client, &TargetSocket::disconnected, &client, [&] { order.append(QStringLiteral("gone")); });
        link.target->write("{\"x\":3}\n");
        link.target->flush();
        link.target->disconnectFromHost();
        QVERIFY(QTest::qWaitFor([&] { return order.size() >= 2; }, kSocketGuardMs));
        // A little more loop time lets a repeated error or disconnect show up in the list before
        // it is compared.
        QTest::qWait(20);
        QCOMPARE(order,
            (QList<QString> { QStringLiteral("error %1").arg(int(QAbstractSocket::RemoteHostClosedError)),
                QStringLiteral("gone") }));
        QCOMPARE(readAtError, QByteArray("{\"x\":3}\n"));
        QCOMPARE(client.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(client.errorString(), QStringLiteral("The remote host closed the connection"));
        QCOMPARE(link.readiness->size(), 0);
    }

    // More than the kernel takes at once waits in the socket and follows as the target reads,
    // every byte once and in order.
    void aLargeWriteFollowsAsThePeerReads()
    {
        TargetSocketPair link;
        QVERIFY(link.open());
        TargetSocket& client = *link.client;
        QByteArray payload(24 << 20, Qt::Uninitialized);
        for (qsizetype i = 0; i < payload.size(); ++i) {
            // 7919 leaves 15 modulo 26, so the letters run a, p, e and so on through the whole
            // alphabet before repeating. A lost, doubled or swapped piece is then likely to change
            // the content, not just the length.
            payload[i] = char('a' + (i * 7919) % 26);
        }
        // The payload of 24 MiB goes out as 1 MiB and then 23 MiB, so the second write has to line
        // up behind whatever the first left waiting. Both must report their full size, although
        // the kernel has not taken it all.
        QCOMPARE(client.write(payload.left(1 << 20)), qint64(1 << 20));
        QCOMPARE(client.write(payload.mid(1 << 20)), payload.size() - (1 << 20));
        // The target has read nothing yet, as the loop has not run. Without bytes left over here
        // the test would not reach the sending that follows later.
        QVERIFY(client.bytesToWrite() > 0);
        QByteArray received;
        connect(link.target, &QIODevice::readyRead, link.target, [&] { received += link.target->readAll(); });
        QVERIFY(QTest::qWaitFor([&] { return received.size() >= payload.size(); }, 4 * kSocketGuardMs));
        QCOMPARE(client.bytesToWrite(), qint64(0));
        QCOMPARE(received.size(), payload.size());
        // Comparing digests keeps a failure message to 32 bytes a side instead of 24 MiB.
        QCOMPARE(QCryptographicHash::hash(received, QCryptographicHash::Sha256),
            QCryptographicHash::hash(payload, QCryptographicHash::Sha256));
    }

    // A write that fails is told from the loop, not from inside the write: a caller walking its
    // links goes on with the next.
    void aFailedWriteIsToldFromTheLoop()
    {
        TargetSocketPair link;
        QVERIFY(link.open());
        TargetSocket& client = *link.client;
        QSignalSpy errors(&client, &TargetSocket::errorOccurred);
        QSignalSpy gone(&client, &TargetSocket::disconnected);
        // The target goes. Without the loop the socket cannot read of it; its writes find it out,
        // once the target's kernel has answered one with a reset.
        link.target->abort();
        int accepted = 0;
        // The first writes may still succeed, because the reset needs a moment to come back. With
        // 2 ms between them, 200 tries give it at least 400 ms; a negative result ends the loop
        // early.
        while (accepted < 200 && client.write("{\"GET_NAME\":0}\n") >= 0) {
            ++accepted;
            QCOMPARE(errors.count(), 0);
            QThread::msleep(2);
        }
        // Fewer than 200 accepted writes proves that the loop ended on a failed write and not on
        // its limit.
        QVERIFY(accepted < 200);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(gone.count(), 0);
        // Waiting for disconnected is enough for both counts, since the error is told before it.
        QVERIFY(QTest::qWaitFor([&] { return gone.count() > 0; }, kSocketGuardMs));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(gone.count(), 1);
        QCOMPARE(client.state(), QAbstractSocket::UnconnectedState);
    }

    void abortEndsTheLinkOnce()
    {
        TargetSocketPair link;
        QVERIFY(link.open());
        TargetSocket& client = *link.client;
        QSignalSpy gone(&client, &TargetSocket::disconnected);
        QSignalSpy errors(&client, &TargetSocket::errorOccurred);
        client.abort();
        // The second call meets a socket that is already unconnected and must not tell
        // disconnected again.
        client.abort();
        QCOMPARE(gone.count(), 1);
        QCOMPARE(client.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(client.socketDescriptor(), -1);
        QCOMPARE(link.readiness->size(), 0);
        // The wait lets the target notice the abort and also gives a stray error on the client
        // time to appear; ending one's own link is not an error.
        QVERIFY(QTest::qWaitFor([&] { return link.target->state() != QAbstractSocket::ConnectedState; }, kSocketGuardMs));
        QCOMPARE(errors.count(), 0);
        QCOMPARE(client.write("x"), qint64(-1));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TargetSocket)
#include "tst_target_socket.moc"
