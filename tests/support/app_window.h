#pragma once

#include "channel/host_interface.h"
#include "channel/messenger_link.h"

#include <QMainWindow>
#include <QSize>
#include <QWidget>

namespace tarvex::test
{

// The host's side of a running application in a test: a shown main window whose
// central widget is the content area, and the messenger link the app talks over.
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

    channel::MessengerLink link;
    QMainWindow window;
    channel::HostInterface host;
};

} // namespace tarvex::test
