#pragma once

#include "target/network_mode.h"

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QWidget>

#include <optional>

class QPainter;

namespace tarvex::target
{

// The line icons of the connection screens, drawn with QPainter on a 24 × 24 grid.
enum class ConnectionIcon {
    lan,
    router,
    accessPoint,
    hub,
    radar,
    star,
    starOutline,
    wifi,
    wifiOff,
    wifiSearch,
    lock,
    eye,
    eyeOff,
    send,
    info,
    check,
    checkCircle,
    close,
    refresh,
    arrowForward,
    chevronRight,
    arrowBack,
    dropDown,
    expandMore,
    expandLess,
    history,
    devices,
    warning,
    error,
    power,
    linkOff,
    tools,
    search,
    label,
    add,
    remove,
};

void paintConnectionIcon(QPainter& painter, ConnectionIcon icon, const QRectF& box, const QColor& colour);
QIcon connectionIcon(ConnectionIcon icon, const QColor& colour, int size = 24);
// LAN a wired network, RANGE a router, DIRECT an access point; none a hub.
ConnectionIcon networkModeIcon(std::optional<NetworkMode> mode);
QColor networkModeQColor(std::optional<NetworkMode> mode);

// One icon as a widget, for layouts.
class ConnectionIconView : public QWidget
{
    Q_OBJECT

public:
    ConnectionIconView(ConnectionIcon icon, const QColor& colour, int size, QWidget* parent = nullptr);

    ConnectionIcon icon() const { return m_icon; }
    void setIcon(ConnectionIcon icon, const QColor& colour);
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ConnectionIcon m_icon;
    QColor m_colour;
};

} // namespace tarvex::target
