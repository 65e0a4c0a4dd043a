/*
 * Shows the kind of network an address belongs to, and that of a usable second address, as a small
 * tinted box. setAddresses() turns both addresses into modes and builds the tooltip; sizeHint()
 * and paintEvent() then work from the stored modes alone. The drawing itself is in the static
 * paintBadge(), which needs no widget, so a view that paints its own parts gets the same badge.
 * sizeHint() and paintBadge() use the same paddings and gaps and have to be changed together.
 */
#include "target/ui/connection/connection_mode_badge.h"
#include "shell/readable_ink.h"
#include "shell/ui/dark_theme.h"

#include "target/connection/connection_labels.h"
#include "target/ui/connection/connection_icon.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace tarvex::target
{

namespace
{

bool usableAlternate(const std::optional<QString>& address)
{
    return address && !address->isEmpty() && *address != QLatin1String("0.0.0.0");
}

// Used for measuring in sizeHint() and for drawing in paintBadge(); with two different fonts the
// word would no longer fit its space.
QFont badgeFont()
{
    QFont font;
    font.setPixelSize(10);
    font.setBold(true);
    return font;
}

int badgeIconSize(bool compact)
{
    return compact ? 10 : 12;
}

} // namespace

ConnectionModeBadge::ConnectionModeBadge(
    std::optional<QString> address, std::optional<QString> alternateAddress, bool compact, QWidget* parent)
    : QWidget(parent)
    , m_compact(compact)
{
    setObjectName(QStringLiteral("connectionModeBadge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAddresses(std::move(address), std::move(alternateAddress));
}

void ConnectionModeBadge::setAddresses(
    std::optional<QString> address, std::optional<QString> alternateAddress)
{
    // Without a first address the second is dropped even if it is usable, so the badge has no
    // alternate mode without a main one.
    if (!address || address->isEmpty()) {
        m_mode.reset();
        m_altMode.reset();
        setToolTip(QString());
    } else {
        m_mode = networkModeForIp(address);
        m_altMode = usableAlternate(alternateAddress) ? std::optional(networkModeForIp(alternateAddress))
                                                      : std::nullopt;
        setToolTip(tooltipFor(*address, alternateAddress));
    }
    // The size policy is fixed, so the layout has to be told to ask sizeHint() again when a word
    // or second icon comes or goes.
    updateGeometry();
    update();
}

QString ConnectionModeBadge::labelText() const
{
    return m_mode && !m_compact ? networkModeLabel(*m_mode) : QString();
}

QString ConnectionModeBadge::tooltipFor(
    const QString& address, const std::optional<QString>& alternateAddress)
{
    QString text = connectionModeTitle(networkModeForIp(address));
    if (usableAlternate(alternateAddress)) {
        text += QStringLiteral(" · also reachable via ")
            + networkModeLabel(networkModeForIp(alternateAddress)) + QStringLiteral(" (") + *alternateAddress
            + QStringLiteral(")");
    }
    return text;
}

QSize ConnectionModeBadge::sizeHint() const
{
    if (!m_mode) {
        return { 0, 0 };
    }
    const int icon = badgeIconSize(m_compact);
    const int pad = m_compact ? 3 : 6;
    // Compact with a second path gives 3 + 10 + 3 = 16, then 3 + 10 more, so 29 wide and 10 + 4 =
    // 14 high. paintBadge() puts the second icon at 16 to 26, which leaves the right padding of 3.
    int width = pad * 2 + icon;
    if (!m_compact) {
        width += 3 + QFontMetrics(badgeFont()).horizontalAdvance(labelText());
    }
    if (m_altMode) {
        width += 3 + icon;
    }
    return { width, icon + (m_compact ? 4 : 8) };
}

void ConnectionModeBadge::paintEvent(QPaintEvent*)
{
    if (!m_mode) {
        return;
    }
    QPainter painter(this);
    paintBadge(painter, rect(), *m_mode, m_altMode, m_compact);
}

QColor ConnectionModeBadge::badgeColour(const QString& address)
{
    return networkModeQColor(networkModeForIp(address));
}

void ConnectionModeBadge::paintBadge(QPainter& painter, const QRectF& place, NetworkMode mode,
    std::optional<NetworkMode> altMode, bool compact)
{
    // The painter may belong to another view, so its pen, brush, font and hints are put back at
    // the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = networkModeQColor(mode);
    QColor fill = colour;
    fill.setAlpha(40);
    QPainterPath box;
    // The half-pixel inset centres the 1-pixel outline on whole pixels and keeps it inside the
    // place.
    box.addRoundedRect(place.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.fillPath(box, fill);
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(box);
    const int icon = badgeIconSize(compact);
    double x = place.left() + (compact ? 3 : 6);
    const double y = place.top() + (place.height() - icon) / 2;
    paintConnectionIcon(painter, networkModeIcon(mode), QRectF(x, y, icon, icon), colour);
    x += icon + 3;
    if (!compact) {
        painter.setFont(badgeFont());
        // The violet and blue of the LAN and direct modes read at 3.4 and 3.9 : 1 on their own tint
        // over the bar: the word takes the least lightened colour that reads there.
        painter.setPen(shell::readableInkOn(colour, shell::shownFace(fill, shell::palette::card)));
        const QString word = networkModeLabel(mode);
        const int advance = QFontMetrics(painter.font()).horizontalAdvance(word);
        painter.drawText(
            QRectF(x, place.top(), advance, place.height()), Qt::AlignVCenter | Qt::AlignLeft, word);
        x += advance + 3;
    }
    if (altMode) {
        paintConnectionIcon(
            painter, networkModeIcon(altMode), QRectF(x, y, icon, icon), networkModeQColor(altMode));
    }
    painter.restore();
}

} // namespace tarvex::target

#include "moc_connection_mode_badge.cpp"
