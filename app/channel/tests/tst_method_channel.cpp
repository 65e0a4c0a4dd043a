/*
 * Drives method calls from the host side of a MessengerLink to handlers set on its app side, and
 * checks the result each call ends with. Callback tests go through invokeAndWait, which turns the
 * event loop because the link queues its messages; the coroutine tests await the call through
 * QCoro instead. Malformed traffic is injected beneath MethodChannel, as raw bytes on the
 * messenger itself. KeepingMessenger replaces the link where a test decides by hand whether a
 * reply callback is called or destroyed.
 */
#include "channel/messenger_link.h"
#include "channel/method_channel.h"
#include "channel/standard_method_codec.h"

#include "tests/support/event_loop.h"

#include <QTest>
#include <QTimer>
#include <stdexcept>
#include "tests/support/test_runner.h"

using tarvex::channel::BinaryReply;
using tarvex::channel::MessengerLink;
using tarvex::channel::MethodCall;
using tarvex::channel::MethodChannel;
using tarvex::channel::MethodReply;
using tarvex::channel::MethodResult;
using tarvex::channel::StandardMethodCodec;
using tarvex::channel::Value;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

const QString kChannel = QStringLiteral("tarvex/test");

// Gives a result only when the callback ran exactly once. No answer before waitUntil gives up and
// a second answer both come back as nullopt, so a test's has_value check covers a lost reply and a
// doubled one.
std::optional<MethodResult> invokeAndWait(
    MessengerLink& link, const QString& method, const Value& args = Value())
{
    std::optional<MethodResult> result;
    int calls = 0;
    MethodChannel(kChannel, link.hostSide()).invokeMethod(method, args, [&](const MethodResult& r) {
        result = r;
        ++calls;
    });
    if (!waitUntil([&] { return calls > 0; })) {
        return std::nullopt;
    }
    // More turns of the event loop after the first answer give a duplicate time to arrive and be
    // counted; returning at once would hide it.
    spinFor(20);
    return calls == 1 ? result : std::nullopt;
}

// Keeps every reply callback it is given, and answers only when the test says so.
class KeepingMessenger : public tarvex::channel::BinaryMessenger
{
public:
    void send(const QString&, const QByteArray&, BinaryReply onReply) override
    {
        kept.push_back(std::move(onReply));
    }
    void setMessageHandler(const QString&, tarvex::channel::BinaryMessageHandler) override { }

    std::vector<BinaryReply> kept;
};

// The call's frame holds `held`, so the frame's end shows as held's end.
QCoro::Task<void> awaitCall(tarvex::channel::BinaryMessenger* messenger, std::shared_ptr<int> held,
    std::optional<MethodResult>* result)
{
    *result = co_await MethodChannel(kChannel, messenger).invokeMethodAsync(QStringLiteral("addFrame"));
    // Reached once the await resumes. Coroutine parameters live in the frame until it is
    // destroyed, so a weak_ptr to held expires at that moment, provided the caller moved its own
    // reference in.
    ++*held;
}

enum class CallEnd { replyDropped, replied, linkGone };

} // namespace

Q_DECLARE_METATYPE(CallEnd)

class tst_MethodChannel : public QObject
{
    Q_OBJECT

private slots:
    void deliversHandlerAnswers_data()
    {
        QTest::addColumn<MethodResult>("answer");
        QTest::newRow("success") << MethodResult::success(Value(Value::List { Value("a"), Value(2.5) }));
        QTest::newRow("success null") << MethodResult::success();
        QTest::newRow("error") << MethodResult::error(
            QStringLiteral("start_failed"), QStringLiteral("disk full"), Value(qint32(28)));
        QTest::newRow("not implemented") << MethodResult::notImplemented();
    }

    void deliversHandlerAnswers()
    {
        QFETCH(MethodResult, answer);
        MessengerLink link;
        std::optional<MethodCall> seen;
        // The channel object is a temporary that is gone after this statement, so the handler has
        // to live on in the link's app side for the call below to reach it.
        MethodChannel(kChannel, link.appSide())
            .setMethodCallHandler([&](const MethodCall& call, MethodReply reply) {
                seen = call;
                reply.send(answer);
            });
        const auto result = invokeAndWait(link, QStringLiteral("doIt"), Value("arg"));
        QVERIFY(result.has_value());
        QVERIFY(*result == answer);
        QVERIFY(seen.has_value());
        QCOMPARE(seen->method, QStringLiteral("doIt"));
        QCOMPARE(seen->arguments.toString(), QStringLiteral("arg"));
    }

    void noHandlerIsNotImplemented()
    {
        MessengerLink link;
        const auto result = invokeAndWait(link, QStringLiteral("doIt"));
        QVERIFY(result.has_value());
        QVERIFY(result->isNotImplemented());
    }

    void answersOnlyOnce()
    {
        MessengerLink link;
        MethodChannel(kChannel, link.appSide())
            .setMethodCallHandler([](const MethodCall&, MethodReply reply) {
                // The copy shares its answered state with reply: the first answer, sent through
                // reply, also closes copy, so the later error and notImplemented change nothing.
                MethodReply copy = reply;
                reply.success(Value("first"));
                copy.error(QStringLiteral("late"));
                reply.notImplemented();
                // Inside a lambda a failed QVERIFY returns from the lambda alone, but Qt Test
                // still records the failure against the running test.
                QVERIFY(copy.isAnswered());
            });
        const auto result = invokeAndWait(link, QStringLiteral("doIt"));
        QVERIFY(result.has_value());
        QVERIFY(result->isSuccess());
        QCOMPARE(result->value().toString(), QStringLiteral("first"));
    }

    void answersLater()
    {
        MessengerLink link;
        MethodChannel(kChannel, link.appSide())
            .setMethodCallHandler([&link](const MethodCall&, MethodReply reply) {
                // The reply is copied into the timer's lambda and so outlives the handler;
                // returning unanswered must not end the call while a copy remains. With link as
                // the context, the timer does nothing if the link is destroyed first.
                QTimer::singleShot(100, &link, [reply]() mutable { reply.success(Value(true)); });
            });
        const auto result = invokeAndWait(link, QStringLiteral("doIt"));
        QVERIFY(result.has_value());
        QVERIFY(result->value().toBool());
    }

    void malformedCallGetsBadMessage()
    {
        MessengerLink link;
        bool handled = false;
        MethodChannel(kChannel, link.appSide())
            .setMethodCallHandler([&](const MethodCall&, MethodReply reply) {
                handled = true;
                reply.success();
            });
        std::optional<QByteArray> reply;
        // Raw bytes go in beneath MethodChannel: 07 announces text and 01 a length of one, but no
        // character follows. The channel answers with an error envelope itself, without calling
        // the handler.
        link.hostSide()->send(
            kChannel, QByteArray::fromHex("0701"), [&](const QByteArray& bytes) { reply = bytes; });
        QVERIFY(waitUntil([&] { return reply.has_value(); }));
        const auto result = StandardMethodCodec::decodeEnvelope(*reply);
        QVERIFY(result.has_value());
        QVERIFY(result->isError());
        QCOMPARE(result->errorCode(), QStringLiteral("bad_message"));
        QVERIFY(!handled);
    }

    void malformedReplyGivesError()
    {
        MessengerLink link;
        // Answering on the messenger skips the method codec. An envelope starts with 00 for
        // success or 01 for an error, so 05 is unreadable, and the calling channel must turn it
        // into a result rather than leave the call waiting.
        link.appSide()->setMessageHandler(
            kChannel, [](const QByteArray&, BinaryReply reply) { reply("\x05"); });
        const auto result = invokeAndWait(link, QStringLiteral("doIt"));
        QVERIFY(result.has_value());
        QVERIFY(result->isError());
        QCOMPARE(result->errorCode(), QStringLiteral("bad_reply"));
    }

    void throwingHandlerGivesError()
    {
        MessengerLink link;
        // The exception leaves the handler before any answer is given. The caller still gets one
        // result, with the code "error" and the text of what() as its message.
        MethodChannel(kChannel, link.appSide()).setMethodCallHandler([](const MethodCall&, MethodReply) {
            throw std::runtime_error("boom");
        });
        const auto result = invokeAndWait(link, QStringLiteral("doIt"));
        QVERIFY(result.has_value());
        QVERIFY(result->isError());
        QCOMPARE(result->errorCode(), QStringLiteral("error"));
        QCOMPARE(result->errorMessage(), std::optional<QString>(QStringLiteral("boom")));
    }

    void removedHandlerIsNotImplemented()
    {
        MessengerLink link;
        MethodChannel channel(kChannel, link.appSide());
        channel.setMethodCallHandler([](const MethodCall&, MethodReply reply) { reply.success(); });
        channel.setMethodCallHandler({});
        const auto result = invokeAndWait(link, QStringLiteral("doIt"));
        QVERIFY(result.has_value());
        QVERIFY(result->isNotImplemented());
    }

    void awaitsResultInCoroutine()
    {
        MessengerLink link;
        MethodChannel(kChannel, link.appSide())
            .setMethodCallHandler([](const MethodCall& call, MethodReply reply) {
                reply.success(Value(call.method + QStringLiteral("-done")));
            });
        std::optional<MethodResult> result;
        // Declared after link and result, so it is destroyed before them: QCoro skips the callback
        // once its context is gone, and nothing writes to a result that no longer exists.
        QObject context;
        // A temporary channel handle: the call must not depend on it living on.
        QCoro::connect(MethodChannel(kChannel, link.hostSide()).invokeMethodAsync(QStringLiteral("work")),
            &context, [&](const MethodResult& r) { result = r; });
        QVERIFY(!result.has_value());
        QVERIFY(waitUntil([&] { return result.has_value(); }));
        QCOMPARE(result->value().toString(), QStringLiteral("work-done"));
    }

    // A call's bytes reach the handler where the caller wrote them: neither the channel nor the link
    // copies a message nobody else holds, so a frame painted into its call is never copied.
    void anEncodedCallReachesTheHandlerInPlace()
    {
        MessengerLink link;
        const char* received = nullptr;
        qsizetype receivedSize = 0;
        MethodChannel(kChannel, link.appSide())
            .setMethodCallHandler([&](const MethodCall& call, MethodReply reply) {
                const QByteArray bytes = call.arguments["bytes"].toByteArray();
                received = bytes.constData();
                receivedSize = bytes.size();
                reply.success();
            });
        qsizetype roomAt = 0;
        QByteArray message = StandardMethodCodec::encodeMethodCallWithRoom(
            { QStringLiteral("addFrame"), Value() }, QStringLiteral("bytes"), 100000, 64, &roomAt);
        std::fill(message.begin() + roomAt, message.end(), '\x5a');
        const char* const written = message.constData() + roomAt;
        std::optional<MethodResult> result;
        QObject context;
        // Moving message in leaves no second holder here. A copy kept in the test would share the
        // buffer, and the handler would then see copied bytes.
        QCoro::connect(MethodChannel(kChannel, link.hostSide()).invokeEncodedAsync(std::move(message)),
            &context, [&](const MethodResult& r) { result = r; });
        QVERIFY(waitUntil([&] { return result.has_value(); }));
        QVERIFY(result->isSuccess());
        QCOMPARE(receivedSize, qsizetype(100000));
        // QCOMPARE on const char pointers compares text, which would also be equal for a copy; as
        // void pointers the addresses themselves are compared.
        QCOMPARE(static_cast<const void*>(received), static_cast<const void*>(written));
    }

    // A closing program turns its event loop no more: the awaiting call must go on, and its frame
    // go, inside the answer or inside the drop of a call no answer can reach any more.
    void awaitedCallEndsInsideItsAnswerOrDrop_data()
    {
        QTest::addColumn<CallEnd>("end");
        QTest::addColumn<bool>("success");
        QTest::newRow("reply callback dropped uncalled") << CallEnd::replyDropped << false;
        QTest::newRow("reply callback called") << CallEnd::replied << true;
        QTest::newRow("link gone with the call queued") << CallEnd::linkGone << false;
    }

    void awaitedCallEndsInsideItsAnswerOrDrop()
    {
        QFETCH(CallEnd, end);
        QFETCH(bool, success);
        KeepingMessenger keeping;
        auto link = std::make_unique<MessengerLink>();
        tarvex::channel::BinaryMessenger* messenger = end == CallEnd::linkGone
            ? link->hostSide()
            : static_cast<tarvex::channel::BinaryMessenger*>(&keeping);
        // Once moved into awaitCall, this reference lives in the coroutine frame alone, so
        // frame.expired() tells whether that frame has been destroyed.
        auto held = std::make_shared<int>(0);
        const std::weak_ptr<int> frame = held;
        std::optional<MethodResult> result;
        QObject context;
        // QCoro tasks start running at once, so the call has already been sent when this returns
        // and the coroutine waits at its co_await.
        QCoro::connect(awaitCall(messenger, std::move(held), &result), &context, [] {});
        QVERIFY(!result.has_value());
        QVERIFY(!frame.expired());

        switch (end) {
        case CallEnd::replyDropped:
            QCOMPARE(keeping.kept.size(), size_t(1));
            // Destroying the callback is the one signal that no answer will come; it must resume
            // the coroutine with no_reply before clear returns.
            keeping.kept.clear();
            break;
        case CallEnd::replied:
            QCOMPARE(keeping.kept.size(), size_t(1));
            keeping.kept.front()(StandardMethodCodec::encodeResult(MethodResult::success(Value(7))));
            break;
        case CallEnd::linkGone:
            // No event loop turn has happened since the call, so it is still queued here and goes
            // down with the link.
            link.reset();
            break;
        }

        // No event loop turn in between.
        QVERIFY(result.has_value());
        QVERIFY(frame.expired());
        if (success) {
            QVERIFY(result->isSuccess());
            QCOMPARE(result->value().toInt64(), 7);
        } else {
            QVERIFY(result->isError());
            QCOMPARE(result->errorCode(), QStringLiteral("no_reply"));
        }
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_MethodChannel)
#include "tst_method_channel.moc"
