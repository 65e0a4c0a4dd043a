#pragma once

#include "channel/host_interface.h"
#include "channel/messenger_link.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/shell_routes.h"

#include <QMainWindow>
#include <QSize>
#include <QWidget>

namespace tarvex::test
{

// The host's side of a running application in a test: a shown main window whose
// central widget is the content area, and the messenger link the app talks over; with the shell
// routes the test fills for the application it starts there, which outlive the window.
// Header-only, so only the tests that start the whole application link Widgets for it.
struct AppWindow {
    explicit AppWindow(QSize size = QSize(1280, 800))
    {
        auto* area = new QWidget;
        window.setCentralWidget(area);
        window.resize(size);
        window.show();
        host.contentArea = area;
        host.messenger = link.appSide();
    }

    shell::ShellRoutes routes;
    channel::MessengerLink link;
    QMainWindow window;
    channel::HostInterface host;
};

// The dialog or sheet now open in the window, if any.
inline shell::ModalOverlay* openOverlay(QWidget& window)
{
    for (shell::ModalOverlay* overlay : window.findChildren<shell::ModalOverlay*>()) {
        if (overlay->isVisible() && !overlay->isFinished()) {
            return overlay;
        }
    }
    return nullptr;
}

} // namespace tarvex::test
