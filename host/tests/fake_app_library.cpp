// Stands in for the application library in the host's process tests: it
// reports on stdout what the host asked, and answers the lifecycle call as
// TARVEX_FAKE_APP_LIFECYCLE says: "answer" (default), "never", "none" (no
// handler) or "fail" (the entry point reports a failed start). With TARVEX_FAKE_APP_FILM set to a path
// it also writes a film of three 64 × 48 frames there, and finishes it when TARVEX_FAKE_APP_FILM_FINISH
// is set. With TARVEX_FAKE_APP_CLIPPED set, its window shows a button far too narrow for its words,
// for the layout watch the host runs for a road test.

#include "channel/host_interface.h"
#include "channel/method_channel.h"

#include <QByteArray>
#include <QPushButton>
#include <QWidget>
#include <cstdio>

namespace
{

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Frames one after another, each sent once the previous one was answered, as the film renderer does.
void sendFilmFrames(const tarvex::channel::MethodChannel& encoder, int left, bool finish)
{
    using namespace tarvex::channel;
    if (left == 0) {
        say(QStringLiteral("fake app film: 3 frames"));
        if (finish) {
            encoder.invokeMethod(QStringLiteral("finish"), Value(), [](const MethodResult& result) {
                say(QStringLiteral("fake app film finished: ") + result.value().toString());
            });
        }
        return;
    }
    Value frame = Value(Value::Map {});
    frame.insert(Value(QStringLiteral("bytes")), Value(QByteArray(64 * 48 * 4, char(0x7f))));
    encoder.invokeMethod(
        QStringLiteral("addFrame"), frame, [encoder, left, finish](const MethodResult& result) {
            if (!result.isSuccess()) {
                say(QStringLiteral("fake app film frame failed: ") + result.errorCode());
                return;
            }
            sendFilmFrames(encoder, left - 1, finish);
        });
}

} // namespace

extern "C" __attribute__((visibility("default"))) int tarvex_app_start(
    const tarvex::channel::HostInterface* host)
{
    using namespace tarvex::channel;
    const QByteArray mode = qgetenv("TARVEX_FAKE_APP_LIFECYCLE");
    if (mode == "fail" || host == nullptr || host->contentArea == nullptr || host->messenger == nullptr) {
        return 3;
    }
    if (mode != "none") {
        MethodChannel(QString::fromLatin1(kLifecycleChannel), host->messenger)
            .setMethodCallHandler([mode](const MethodCall& call, MethodReply reply) {
                say(QStringLiteral("fake app received ") + call.method);
                if (mode != "never") {
                    reply.success();
                }
            });
    }
    // The host's other channel answers from the start.
    MethodChannel(QString::fromLatin1(kFrameEncoderChannel), host->messenger)
        .invokeMethod(QStringLiteral("cancel"), Value(), [](const MethodResult& result) {
            say(QStringLiteral("fake app frame_encoder cancel: %1")
                    .arg(result.isNotImplemented() ? QStringLiteral("not implemented")
                                                   : QStringLiteral("answered")));
        });
    const QString film = qEnvironmentVariable("TARVEX_FAKE_APP_FILM");
    if (!film.isEmpty()) {
        const MethodChannel encoder(QString::fromLatin1(kFrameEncoderChannel), host->messenger);
        Value start = Value(Value::Map {});
        start.insert(Value(QStringLiteral("outputPath")), Value(film));
        start.insert(Value(QStringLiteral("width")), Value(64));
        start.insert(Value(QStringLiteral("height")), Value(48));
        start.insert(Value(QStringLiteral("fps")), Value(30));
        const bool finish = qEnvironmentVariableIsSet("TARVEX_FAKE_APP_FILM_FINISH");
        encoder.invokeMethod(QStringLiteral("start"), start, [encoder, finish](const MethodResult& result) {
            if (!result.isSuccess()) {
                say(QStringLiteral("fake app film start failed: ")
                    + result.errorMessage().value_or(QString()));
                return;
            }
            sendFilmFrames(encoder, 3, finish);
        });
    }
    if (qEnvironmentVariableIsSet("TARVEX_FAKE_APP_CLIPPED")) {
        auto* button
            = new QPushButton(QStringLiteral("A button far too narrow for its words"), host->contentArea);
        button->setObjectName(QStringLiteral("fakeNarrowButton"));
        button->setGeometry(40, 40, 60, 32);
    }
    say(QStringLiteral("fake app ready"));
    return 0;
}
