#pragma once

#include "lane_display/display_state_service.h"
#include "storage/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"

#include <QDateTime>

#include <memory>

namespace tarvex::lane_display::test
{

// The link's waits cut down so that a test sees every step within a second.
// The target's ECHO reply for lane 3.
inline const QByteArray kEchoLane3 = "{\"NAME\":\"LANE03\",\"VERSION\":\"2.5.1\"}\n";

inline DisplayServiceTiming fastDisplayTiming()
{
    DisplayServiceTiming timing;
    timing.link.connectTimeoutMs = 2000;
    timing.link.echoIntervalMs = 3600000;
    timing.link.silenceCheckMs = 3600000;
    timing.link.pongTimeoutMs = 3600000;
    timing.link.reconnectFirstMs = 3600000;
    timing.link.reconnectLastMs = 3600000;
    timing.controllerWaitMs = 3600000;
    timing.stateRequestMs = 3600000;
    timing.overrideTickMs = 30;
    timing.tickerMs = 3600000;
    timing.rejectNoticeMs = 60;
    return timing;
}

// A tablet's state service with its own clock, linked to a fake target on loopback.
struct DisplayLink {
    explicit DisplayLink(DisplayServiceTiming timing = fastDisplayTiming())
        : clockMs(QDateTime::currentMSecsSinceEpoch())
    {
        service = std::make_unique<DisplayStateService>(nullptr, nullptr, timing, [this] { return clockMs; });
    }

    // Listens and dials; the target stays quiet about ECHO unless told otherwise.
    bool connect(bool answerEcho = false)
    {
        if (!answerEcho) {
            target.setEchoReply(std::nullopt);
        }
        if (!target.listen()) {
            return false;
        }
        const auto done = storage::test::run(service->connectDisplay(target.host(), target.port()));
        return done->done && done->value.value_or(false)
            && tarvex::test::waitUntil([this] { return target.hasClient(); });
    }

    // Sends the chunks in order and waits until they are all taken in.
    void send(const QList<QByteArray>& chunks)
    {
        QByteArray all;
        QList<int> sizes;
        for (const QByteArray& chunk : chunks) {
            all += chunk;
            sizes.append(static_cast<int>(chunk.size()));
        }
        target.sendRaw(all, sizes, 15);
        tarvex::test::waitUntil([this] { return !target.isSending(); });
        tarvex::test::spinFor(40);
    }

    const DisplayState& state() const { return service->state(); }

    qint64 clockMs;
    tarvex::test::FakeTarget target;
    std::unique_ptr<DisplayStateService> service;
};

// A tablet that no controller answered: it runs alone. The target names itself with the echo line.
struct StandaloneLink {
    static DisplayServiceTiming timing()
    {
        DisplayServiceTiming t = fastDisplayTiming();
        t.controllerWaitMs = 20;
        return t;
    }
    explicit StandaloneLink(const QByteArray& echo = kEchoLane3, DisplayServiceTiming t = timing())
        : link(t)
    {
        connected = link.connect();
        link.send({ echo });
        connected
            = connected && tarvex::test::waitUntil([this] { return link.service->standaloneMode(); }, 1000);
    }
    DisplayLink link;
    bool connected = false;
};

inline QByteArray relayLine(
    const QByteArray& type, int lane, const QByteArray& data = "{}", const QByteArray& extra = {})
{
    return ">{\"type\":\"" + type + "\",\"lane\":" + QByteArray::number(lane) + ",\"data\":" + data
        + ",\"timestamp\":1765000000000" + extra + "}\n";
}

inline QByteArray shotLine(double x, double y, qint64 ts)
{
    return "{\"x\":" + QByteArray::number(x) + ",\"y\":" + QByteArray::number(y)
        + ",\"ts\":" + QByteArray::number(ts) + "}";
}

} // namespace tarvex::lane_display::test
