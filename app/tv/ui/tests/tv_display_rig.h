#pragma once

#include "lane_display/ui/lane_ui_kit.h"
#include "range/display_link/tv_client.h"
#include "range/display_link/tv_sessions.h"
#include "range/display_link/ws_server.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/snack_bar_messenger.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"
#include "tv/ui/tv_main.h"
#include "tv/ui/tv_setup_screen.h"
#include "tv/ui/tv_view_chooser.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <utility>

namespace tarvex::tv::test
{

// The fonts and the application's own sheet, as the TV draws its views.
inline void setUpTvDrawing()
{
    shell::registerBundledFonts();
    shell::registerEmojiFont();
    qApp->setStyleSheet(shell::darkStyleSheet());
}

inline QString tvReferencePath(const QString& name)
{
    return QDir(qEnvironmentVariable("TARVEX_TEST_DATA_DIR")).filePath(name + QStringLiteral(".png"));
}

// The display link server on a free loopback port, or on port when it must come back there.
inline range::WsServerSettings tvLoopbackServer(quint16 port = 0)
{
    range::WsServerSettings settings;
    settings.bindAddress = QHostAddress::LocalHost;
    settings.port = port;
    settings.discoveryPort = 0;
    return settings;
}

// A TV main screen's settings for a controller on port, with short link timers and its second
// shortened to secondMs.
inline TvMainSettings tvMainTestSettings(const tarvex::test::TestHome& home, quint16 port, int secondMs = 40)
{
    TvMainSettings settings;
    settings.controllerPort = port;
    settings.link.pingIntervalMs = 200;
    settings.link.watchdogIntervalMs = 100;
    settings.link.reconnectBaseMs = 40;
    settings.link.reconnectCapMs = 200;
    settings.handshakeRoundMs = 10;
    settings.secondMs = secondMs;
    settings.snackMs = 60000;
    settings.fullScreen = false;
    settings.preferencesPath = home.filePath(QStringLiteral("tv.ini"));
    return settings;
}

inline void sendToTvs(range::WsServer& server, const Json& message)
{
    for (const range::TvClientPtr& tv : server.tvClients()) {
        server.sendJson(tv->socket, message);
    }
}

// The last shown widget of that type and name under window, waited for; none when none shows.
template <class T> T* shownChild(QWidget& window, const QString& name)
{
    T* found = nullptr;
    tarvex::test::waitUntil([&] {
        found = nullptr;
        for (T* one : window.findChildren<T*>(name)) {
            if (one->isVisible()) {
                found = one;
            }
        }
        return found != nullptr;
    });
    return found;
}

// The snack bar's text while it shows, else empty.
inline QString snackText(QWidget& window)
{
    auto* messenger = shell::SnackBarMessenger::of(&window);
    return messenger->isShowing() ? messenger->currentText() : QString();
}

// A view alone in a shown window of the TV's size; the view's own arguments follow the size.
template <class View> struct TvViewWindow {
    template <class... Args> explicit TvViewWindow(QSize size, Args&&... args)
    {
        window.resize(size);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        view = new View(std::forward<Args>(args)..., &window);
        column->addWidget(view);
        window.show();
    }
    QWidget window;
    View* view = nullptr;
};

// The real display link server on loopback and a TV main screen in a 1920 × 1080 window pointed at
// it, its second shortened to secondMs.
struct TvDisplayRig {
    explicit TvDisplayRig(int secondMs = 40)
        : server(tvLoopbackServer())
    {
        server.startWsServer();
        window.resize(1920, 1080);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        main = new TvMain(tvMainTestSettings(home, server.port(), secondMs), &window);
        column->addWidget(main);
        window.show();
    }
    ~TvDisplayRig() { server.stopWsServer(); }

    // Through the setup screen as TV #3 and the view chooser to the role's display; the lane group
    // through its lane range dialog.
    bool showRole(display_protocol::TvDisplayRole role, int fromLane = 1, int toLane = 10)
    {
        if (!tarvex::test::waitUntil(
                [&] { return main->setupScreen() != nullptr && !main->setupScreen()->loading(); })) {
            return false;
        }
        main->setupScreen()->selectNumber(3);
        main->setupScreen()->connectToChosenController(QStringLiteral("127.0.0.1"));
        if (!tarvex::test::waitUntil(
                [&] { return main->state() == display_protocol::TvState::rolePicker; })) {
            return false;
        }
        main->viewChooser()->activate(role);
        if (role == display_protocol::TvDisplayRole::laneGroup) {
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
            return main->state() == display_protocol::TvState::display && server.tvClientCount() == 1
                && server.tvClients().first()->role == display_protocol::tvRoleOf(role);
        });
    }

    void sendToTvs(const Json& message) { test::sendToTvs(server, message); }

    tarvex::test::TestHome home;
    range::WsServer server;
    QWidget window;
    TvMain* main = nullptr;
};

} // namespace tarvex::tv::test
