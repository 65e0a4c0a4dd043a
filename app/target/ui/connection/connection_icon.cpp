/*
 * Turns the connection screens' icon names into pictures by handing them to the shell's icon kit,
 * and picks the icon and colour that stand for a network mode. connectionIcon() and
 * ConnectionIconView both end in paintConnectionIcon(), which translates the name through
 * kitIconOf() and passes one fixed grid setting, so an icon has the same shape in a button, in a
 * layout or painted straight into a view. The two mode functions accept an empty mode for an
 * address whose network is not known.
 */
#include "target/ui/connection/connection_icon.h"

#include "shell/ui/icon_kit.h"
#include "target/connection/connection_labels.h"

#include <QPainter>

namespace tarvex::target
{

namespace
{

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// at a new icon without a case. Two names differ between the enums: arrowForward becomes
// arrowRight and add becomes addCircle.
shell::KitIcon kitIconOf(ConnectionIcon icon)
{
    switch (icon) {
    case ConnectionIcon::lan:
        return shell::KitIcon::lan;
    case ConnectionIcon::router:
        return shell::KitIcon::router;
    case ConnectionIcon::accessPoint:
        return shell::KitIcon::accessPoint;
    case ConnectionIcon::hub:
        return shell::KitIcon::hub;
    case ConnectionIcon::radar:
        return shell::KitIcon::radar;
    case ConnectionIcon::star:
        return shell::KitIcon::star;
    case ConnectionIcon::starOutline:
        return shell::KitIcon::starOutline;
    case ConnectionIcon::wifi:
        return shell::KitIcon::wifi;
    case ConnectionIcon::wifiOff:
        return shell::KitIcon::wifiOff;
    case ConnectionIcon::wifiSearch:
        return shell::KitIcon::wifiSearch;
    case ConnectionIcon::lock:
        return shell::KitIcon::lock;
    case ConnectionIcon::eye:
        return shell::KitIcon::eye;
    case ConnectionIcon::eyeOff:
        return shell::KitIcon::eyeOff;
    case ConnectionIcon::send:
        return shell::KitIcon::send;
    case ConnectionIcon::info:
        return shell::KitIcon::info;
    case ConnectionIcon::check:
        return shell::KitIcon::check;
    case ConnectionIcon::checkCircle:
        return shell::KitIcon::checkCircle;
    case ConnectionIcon::close:
        return shell::KitIcon::close;
    case ConnectionIcon::refresh:
        return shell::KitIcon::refresh;
    case ConnectionIcon::arrowForward:
        return shell::KitIcon::arrowRight;
    case ConnectionIcon::chevronRight:
        return shell::KitIcon::chevronRight;
    case ConnectionIcon::arrowBack:
        return shell::KitIcon::arrowBack;
    case ConnectionIcon::dropDown:
        return shell::KitIcon::dropDown;
    case ConnectionIcon::expandMore:
        return shell::KitIcon::expandMore;
    case ConnectionIcon::expandLess:
        return shell::KitIcon::expandLess;
    case ConnectionIcon::history:
        return shell::KitIcon::history;
    case ConnectionIcon::devices:
        return shell::KitIcon::devices;
    case ConnectionIcon::warning:
        return shell::KitIcon::warning;
    case ConnectionIcon::error:
        return shell::KitIcon::error;
    case ConnectionIcon::power:
        return shell::KitIcon::power;
    case ConnectionIcon::linkOff:
        return shell::KitIcon::linkOff;
    case ConnectionIcon::tools:
        return shell::KitIcon::tools;
    case ConnectionIcon::search:
        return shell::KitIcon::search;
    case ConnectionIcon::label:
        return shell::KitIcon::label;
    case ConnectionIcon::add:
        return shell::KitIcon::addCircle;
    case ConnectionIcon::remove:
        return shell::KitIcon::remove;
    }
    // Reached only by a value that is no named enumerator, such as one cast from an integer.
    return shell::KitIcon::hub;
}

} // namespace

void paintConnectionIcon(QPainter& painter, ConnectionIcon icon, const QRectF& box, const QColor& colour)
{
    constexpr shell::LineIconGrid kGrid { 2.0, false };
    shell::paintKitIcon(painter, kitIconOf(icon), box, colour, kGrid);
}

QIcon connectionIcon(ConnectionIcon icon, const QColor& colour, int size)
{
    return shell::lineIcon(
        size, [&](QPainter& p, const QRectF& box) { paintConnectionIcon(p, icon, box, colour); });
}

ConnectionIcon networkModeIcon(std::optional<NetworkMode> mode)
{
    // The hub is the icon of no known mode, so an unknown network cannot be mistaken for LAN,
    // range or direct.
    if (!mode) {
        return ConnectionIcon::hub;
    }
    switch (*mode) {
    case NetworkMode::lan:
        return ConnectionIcon::lan;
    case NetworkMode::range:
        return ConnectionIcon::router;
    case NetworkMode::direct:
        return ConnectionIcon::accessPoint;
    }
    return ConnectionIcon::hub;
}

QColor networkModeQColor(std::optional<NetworkMode> mode)
{
    // fromRgb() ignores any alpha in the number, so the colour comes back opaque and callers set
    // their own alpha on a copy.
    return QColor::fromRgb(mode ? networkModeColor(*mode) : kUnknownModeColor);
}

ConnectionIconView::ConnectionIconView(ConnectionIcon icon, const QColor& colour, int size, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_colour(colour)
{
    // The fixed square keeps a layout from stretching the view, and paintEvent() relies on it when
    // it uses the whole rect() as the icon's box.
    setFixedSize(size, size);
    setAttribute(Qt::WA_TranslucentBackground, true);
}

void ConnectionIconView::setIcon(ConnectionIcon icon, const QColor& colour)
{
    m_icon = icon;
    m_colour = colour;
    // A repaint is enough here: the size was fixed in the constructor and does not depend on the
    // icon.
    update();
}

void ConnectionIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintConnectionIcon(painter, m_icon, QRectF(rect()), m_colour);
}

} // namespace tarvex::target

#include "moc_connection_icon.cpp"
