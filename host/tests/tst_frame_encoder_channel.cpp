#include "channel/host_interface.h"
#include "channel/messenger_link.h"
#include "channel/method_channel.h"
#include "host/frame_encoder_channel.h"

#include "tests/support/event_loop.h"

#include <QTest>
#include "tests/support/test_runner.h"

using tarvex::channel::MessengerLink;
using tarvex::channel::MethodChannel;
using tarvex::channel::MethodResult;
using tarvex::channel::Value;

class tst_FrameEncoderChannel : public QObject
{
    Q_OBJECT

private slots:
    void answersEveryCallNotImplemented_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("start") << QStringLiteral("start");
        QTest::newRow("addFrame") << QStringLiteral("addFrame");
        QTest::newRow("finish") << QStringLiteral("finish");
        QTest::newRow("cancel") << QStringLiteral("cancel");
        QTest::newRow("unknown") << QStringLiteral("rewind");
    }

    void answersEveryCallNotImplemented()
    {
        QFETCH(QString, method);
        MessengerLink link;
        tarvex::host::FrameEncoderChannel encoder;
        encoder.registerOn(link.hostSide());

        std::optional<MethodResult> result;
        MethodChannel(QString::fromLatin1(tarvex::channel::kFrameEncoderChannel), link.appSide())
            .invokeMethod(method, Value(), [&](const MethodResult& r) { result = r; });
        QVERIFY(tarvex::test::waitUntil([&] { return result.has_value(); }));
        QVERIFY(result->isNotImplemented());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_FrameEncoderChannel)
#include "tst_frame_encoder_channel.moc"
