#pragma once

#include "link_recorder.h"
#include "task_runner.h"

#include "target/connection_handler.h"
#include "target/device_detection.h"
#include "tests/support/fake_target.h"
#include "tests/support/test_home.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace tarvex::target::test
{

// A fresh home, one fake target on a loopback address and the solo screen's
// link to it, with the link's waits shortened.
struct SoloLink {
    tarvex::test::TestHome home;
    tarvex::test::FakeTarget target;
    DeviceDetection detection;
    LinkRecorder recorder;
    // What the screen does besides recording; read at each call.
    std::function<void()> onDisconnected;
    std::function<void(const QString&)> onMessage;
    std::unique_ptr<ConnectionHandler> handler;

    explicit SoloLink(const QString& host = QStringLiteral("127.0.0.1"),
        const Json& echo = tarvex::test::FakeTarget::defaultEchoReply(),
        ConnectionTiming timing = fastTiming(), ConnectionServices services = {})
    {
        target.setEchoReply(echo);
        target.listen(0, host);
        services.detection = &detection;
        ConnectionCallbacks callbacks = recorder.callbacks();
        callbacks.onDisconnected = [this] {
            ++recorder.disconnects;
            if (onDisconnected) {
                onDisconnected();
            }
        };
        callbacks.onMessage = [this](const QString& text) {
            recorder.messages.append(text);
            if (onMessage) {
                onMessage(text);
            }
        };
        handler = std::make_unique<ConnectionHandler>(callbacks, services, timing);
    }

    bool connect(std::optional<training::EventType> event)
    {
        const auto result
            = runTask(handler->connect(target.host(), target.port(), training::TargetType::airPistol, event));
        return result && result->isConnected();
    }

    // The lines the target received that start with the prefix.
    QStringList received(const QString& prefix) const
    {
        QStringList lines;
        for (const QString& line : target.receivedLines()) {
            if (line.startsWith(prefix)) {
                lines.append(line);
            }
        }
        return lines;
    }

    // A target with a model that scores every 25 m and 50 m event.
    static Json model2Echo()
    {
        Json echo = tarvex::test::FakeTarget::defaultEchoReply();
        echo["MODEL"] = 2;
        return echo;
    }
};

} // namespace tarvex::target::test
