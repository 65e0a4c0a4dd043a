// Stands in for the application library in the host's process tests: it
// reports on stdout what the host asked, and answers the lifecycle call as
// TARVEX_FAKE_APP_LIFECYCLE says: "answer" (default), "never", "none" (no
// handler) or "fail" (the entry point reports a failed start).

#include "channel/host_interface.h"
#include "channel/method_channel.h"

#include <QByteArray>
#include <cstdio>

namespace
{

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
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
    // The host's other channel must answer, even before its methods exist.
    MethodChannel(QString::fromLatin1(kFrameEncoderChannel), host->messenger)
        .invokeMethod(QStringLiteral("cancel"), Value(), [](const MethodResult& result) {
            say(QStringLiteral("fake app frame_encoder cancel: %1")
                    .arg(result.isNotImplemented() ? QStringLiteral("not implemented")
                                                   : QStringLiteral("answered")));
        });
    say(QStringLiteral("fake app ready"));
    return 0;
}
