#pragma once

#include "range/display_link/tv_client.h"
#include "range/display_link/ws_server.h"
#include "tests/support/app_process.h"
#include "tests/support/discovery_responder.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>

namespace tarvex::test
{

// The TV's fixed display link port, and its discovery port beside it.
inline constexpr quint16 kTvRoadPort = 11090;
inline constexpr quint16 kTvRoadDiscoveryPort = 11091;

// The app's last log lines, cut short, for a failed step's message.
inline QString tvRoadTail(AppProcess& app)
{
    const QStringList lines = app.logLines();
    QStringList tail;
    for (const QString& line : lines.mid(std::max<qsizetype>(0, lines.size() - 10))) {
        tail.append(line.left(140));
    }
    return tail.join(QLatin1Char('\n'));
}

// A display link server on the TV's fixed port of a loopback address of the test's own, so that it
// meets no other test's server.
inline range::WsServerSettings tvRoadServerSettings(const QString& host)
{
    range::WsServerSettings settings;
    settings.bindAddress = QHostAddress(host);
    settings.port = kTvRoadPort;
    settings.discoveryPort = 0;
    return settings;
}

// From the start screen through door 1 and the TV role card to the TV's setup screen.
inline bool openTvSetup(AppProcess& app)
{
    return app.waitShown(QStringLiteral("doorChooserDoor1")) && app.click(QStringLiteral("doorChooserDoor1"))
        && app.waitShown(QStringLiteral("roleCard2")) && app.click(QStringLiteral("roleCard2"))
        && app.waitShown(QStringLiteral("tv_setup_title"));
}

// The hall's controller: its display link server and its discovery answer naming it.
struct TvRoadController {
    TvRoadController(const QString& host, int laneCount, const char* sessionId)
    {
        server = std::make_unique<range::WsServer>(tvRoadServerSettings(host));
        server->startWsServer();
        responder.setReply(QByteArray::fromStdString(Json { { "TX_TV_WELCOME", true },
            { "controllerName", "Hall Controller" }, { "hostName", "hall" }, { "activity", "Idle" },
            { "laneCount", laneCount }, { "wsPort", kTvRoadPort }, { "ip", host.toStdString() },
            { "sessionId", sessionId } }.dump()));
        listening = server->port() == kTvRoadPort && responder.listen(kTvRoadDiscoveryPort, host);
    }
    void stop() { server.reset(); }
    bool tvHasRole(display_protocol::TvRole role) const
    {
        const auto tvs = server->tvClients();
        return tvs.size() == 1 && tvs.first()->role == role;
    }

    std::unique_ptr<range::WsServer> server;
    DiscoveryResponder responder;
    bool listening = false;
};

} // namespace tarvex::test
