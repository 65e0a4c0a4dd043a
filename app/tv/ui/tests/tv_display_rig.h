#pragma once

#include "range/display_link/tv_client.h"
#include "range/display_link/tv_sessions.h"
#include "range/display_link/ws_server.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"
#include "tv/ui/tv_main.h"
#include "tv/ui/tv_setup_screen.h"
#include "tv/ui/tv_view_chooser.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace tarvex::tv::test
{

// The real display link server on loopback and a TV main screen in a 1920 × 1080 window pointed at
// it, its second shortened to secondMs.
struct TvDisplayRig {
    explicit TvDisplayRig(int secondMs = 40)
        : server(serverSettings())
    {
        server.startWsServer();
        window.resize(1920, 1080);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        TvMainSettings settings;
        settings.controllerPort = server.port();
        settings.link.pingIntervalMs = 200;
        settings.link.watchdogIntervalMs = 100;
        settings.link.reconnectBaseMs = 40;
        settings.link.reconnectCapMs = 200;
        settings.handshakeRoundMs = 10;
        settings.secondMs = secondMs;
        settings.snackMs = 60000;
        settings.fullScreen = false;
        settings.preferencesPath = home.filePath(QStringLiteral("tv.ini"));
        main = new TvMain(settings, &window);
        column->addWidget(main);
        window.show();
    }
    ~TvDisplayRig() { server.stopWsServer(); }

    static range::WsServerSettings serverSettings()
    {
        range::WsServerSettings settings;
        settings.bindAddress = QHostAddress::LocalHost;
        settings.port = 0;
        settings.discoveryPort = 0;
        return settings;
    }

    // Through the setup screen as TV #3 and the view chooser to the role's display; the lane group
    // through its lane range dialog.
    bool showRole(TvDisplayRole role, int fromLane = 1, int toLane = 10)
    {
        if (!tarvex::test::waitUntil(
                [&] { return main->setupScreen() != nullptr && !main->setupScreen()->loading(); })) {
            return false;
        }
        main->setupScreen()->selectNumber(3);
        main->setupScreen()->connectToChosenController(QStringLiteral("127.0.0.1"));
        if (!tarvex::test::waitUntil([&] { return main->state() == TvState::rolePicker; })) {
            return false;
        }
        main->viewChooser()->activate(role);
        if (role == TvDisplayRole::laneGroup) {
            QLineEdit* from = nullptr;
            if (!tarvex::test::waitUntil([&] {
                    from = window.findChild<QLineEdit*>(QStringLiteral("tv_from_lane"));
                    return from != nullptr && from->isVisible();
                })) {
                return false;
            }
            from->setText(QString::number(fromLane));
            window.findChild<QLineEdit*>(QStringLiteral("tv_to_lane"))->setText(QString::number(toLane));
            for (QPushButton* button : window.findChildren<QPushButton*>()) {
                if (button->text() == QLatin1String("Show Lanes")) {
                    button->click();
                }
            }
        }
        return tarvex::test::waitUntil([&] {
            return main->state() == TvState::display && server.tvClientCount() == 1
                && server.tvClients().first()->role == tvRoleOf(role);
        });
    }

    void sendToTvs(const Json& message)
    {
        for (const range::TvClientPtr& tv : server.tvClients()) {
            server.sendJson(tv->socket, message);
        }
    }

    tarvex::test::TestHome home;
    range::WsServer server;
    QWidget window;
    TvMain* main = nullptr;
};

} // namespace tarvex::tv::test
