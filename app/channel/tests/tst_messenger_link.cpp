/*
 * Tests how MessengerLink carries messages between its host side and its app side: through the
 * event loop, with one reply per message, and with an empty reply when no handler gives one. The
 * usual pattern is to set a handler on one side, send from the other and run the event loop until
 * the reply callback has changed a local variable.
 */
#include "channel/messenger_link.h"

#include "tests/support/event_loop.h"

#include <QTest>
#include <QTimer>
#include <stdexcept>
#include "tests/support/test_runner.h"

using tarvex::channel::BinaryReply;
using tarvex::channel::MessengerLink;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

// Qt Test runs the private slots as tests, except that a slot ending in _data fills the table for
// the test of the same name. Q_OBJECT in a .cpp file is why the .moc file is included at the end.
class tst_MessengerLink : public QObject
{
    Q_OBJECT

private slots:
    void deliversOnTheEventLoopBothWays_data()
    {
        QTest::addColumn<bool>("fromHost");
        QTest::newRow("host to app") << true;
        QTest::newRow("app to host") << false;
    }

    void deliversOnTheEventLoopBothWays()
    {
        QFETCH(bool, fromHost);
        MessengerLink link;
        auto* sender = fromHost ? link.hostSide() : link.appSide();
        auto* receiver = fromHost ? link.appSide() : link.hostSide();

        QByteArray received;
        bool inHandler = false;
        bool replyInsideHandler = false;
        receiver->setMessageHandler(QStringLiteral("ch"), [&](const QByteArray& message, BinaryReply reply) {
            inHandler = true;
            received = message;
            reply(message + "!");
            inHandler = false;
        });
        QByteArray answer;
        int replies = 0;
        // inHandler is true while the handler runs, so a reply delivered straight from within its
        // reply call would be noticed here.
        sender->send(QStringLiteral("ch"), "ping", [&](const QByteArray& reply) {
            replyInsideHandler = inHandler;
            answer = reply;
            ++replies;
        });
        QVERIFY(received.isEmpty());

        QVERIFY(waitUntil([&] { return replies == 1; }));
        QCOMPARE(received, QByteArray("ping"));
        QCOMPARE(answer, QByteArray("ping!"));
        QVERIFY(!replyInsideHandler);
    }

    // What the handler decodes may keep the message's memory only when it holds the sole copy: the
    // sender's copy is gone by then and the link keeps none.
    void handlerHoldsTheOnlyCopyOfTheMessage()
    {
        MessengerLink link;
        // Addresses only: QCOMPARE would compare character pointers as texts.
        const void* sentAt = nullptr;
        const void* receivedAt = nullptr;
        link.appSide()->setMessageHandler(QStringLiteral("ch"), [&](QByteArray message, BinaryReply reply) {
            // data() copies first when anything else still shares the bytes.
            receivedAt = message.data();
            reply(QByteArray("ok"));
        });
        int replies = 0;
        {
            // The scope ends this copy before the event loop is run to deliver the message. If it
            // lived through the wait, data() in the handler would detach and give another address.
            QByteArray message(4096, 'm');
            sentAt = message.constData();
            link.hostSide()->send(QStringLiteral("ch"), message, [&](const QByteArray&) { ++replies; });
        }
        QVERIFY(waitUntil([&] { return replies == 1; }));
        QCOMPARE(receivedAt, sentAt);
    }

    void answersEmptyWithoutHandler()
    {
        MessengerLink link;
        bool sameSideCalled = false;
        // A handler on the sending side must not see its own messages.
        link.hostSide()->setMessageHandler(QStringLiteral("ch"), [&](const QByteArray&, BinaryReply reply) {
            sameSideCalled = true;
            reply("x");
        });
        // The optional tells an empty answer from none at all, which a plain QByteArray could not.
        std::optional<QByteArray> answer;
        link.hostSide()->send(QStringLiteral("ch"), "ping", [&](const QByteArray& reply) { answer = reply; });
        QVERIFY(waitUntil([&] { return answer.has_value(); }));
        QVERIFY(answer->isEmpty());
        QVERIFY(!sameSideCalled);
    }

    void removedHandlerAnswersEmpty()
    {
        MessengerLink link;
        link.appSide()->setMessageHandler(
            QStringLiteral("ch"), [](const QByteArray&, BinaryReply reply) { reply("x"); });
        // An empty handler removes the one set before; an answer of x would mean that the first is
        // still called.
        link.appSide()->setMessageHandler(QStringLiteral("ch"), {});
        std::optional<QByteArray> answer;
        link.hostSide()->send(QStringLiteral("ch"), "ping", [&](const QByteArray& reply) { answer = reply; });
        QVERIFY(waitUntil([&] { return answer.has_value(); }));
        QVERIFY(answer->isEmpty());
    }

    void deliversOnlyTheFirstReply()
    {
        MessengerLink link;
        link.appSide()->setMessageHandler(QStringLiteral("ch"), [](const QByteArray&, BinaryReply reply) {
            reply("first");
            reply("second");
        });
        QList<QByteArray> answers;
        link.hostSide()->send(
            QStringLiteral("ch"), "ping", [&](const QByteArray& reply) { answers.append(reply); });
        QVERIFY(waitUntil([&] { return !answers.isEmpty(); }));
        // The wait ends with the first reply, so the loop runs on for 50 ms to let a second one
        // show up.
        spinFor(50);
        QCOMPARE(answers, QList<QByteArray> { "first" });
    }

    void carriesLateReplies()
    {
        MessengerLink link;
        link.appSide()->setMessageHandler(
            QStringLiteral("ch"), [&link](const QByteArray&, BinaryReply reply) {
                // The reply is copied into the timer's lambda and called after the handler has
                // returned. With the link as context object, the timer does not fire once the link
                // is gone.
                QTimer::singleShot(100, &link, [reply] { reply("late"); });
            });
        QByteArray answer;
        link.hostSide()->send(QStringLiteral("ch"), "ping", [&](const QByteArray& reply) { answer = reply; });
        QVERIFY(waitUntil([&] { return !answer.isEmpty(); }));
        QCOMPARE(answer, QByteArray("late"));
    }

    void throwingHandlerAnswersEmpty()
    {
        MessengerLink link;
        // The handler throws without having replied, so the empty answer has to come from the link
        // itself.
        link.appSide()->setMessageHandler(
            QStringLiteral("ch"), [](const QByteArray&, BinaryReply) { throw std::runtime_error("boom"); });
        std::optional<QByteArray> answer;
        link.hostSide()->send(QStringLiteral("ch"), "ping", [&](const QByteArray& reply) { answer = reply; });
        QVERIFY(waitUntil([&] { return answer.has_value(); }));
        QVERIFY(answer->isEmpty());
    }

    void dropsQueuedMessagesWithTheLink()
    {
        bool handled = false;
        bool replied = false;
        {
            // The link is destroyed at the end of this scope, before the test runs the event loop.
            // The flags are declared outside because they are checked after that.
            MessengerLink link;
            link.appSide()->setMessageHandler(
                QStringLiteral("ch"), [&](const QByteArray&, BinaryReply reply) {
                    handled = true;
                    reply("x");
                });
            link.hostSide()->send(QStringLiteral("ch"), "ping", [&](const QByteArray&) { replied = true; });
        }
        // No reply is expected, so there is no condition to wait for; the loop just gets time in
        // which a delivery would set a flag.
        spinFor(50);
        QVERIFY(!handled);
        QVERIFY(!replied);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_MessengerLink)
#include "tst_messenger_link.moc"
