#pragma once

#include "target/connection_event.h"

#include <QString>

namespace tarvex::target
{

// The range dashboard's short notice for one connection event.
struct ConnectionToast {
    QString text;
    // The Wi-Fi icon for a return, the Wi-Fi-off icon for a drop.
    bool linkUp = false;
    // Opaque RGB, 0xRRGGBB.
    quint32 background = 0;
    int durationMs = 0;

    static ConnectionToast forEvent(const ConnectionEvent& event);
};

} // namespace tarvex::target
