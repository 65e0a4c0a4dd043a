/*
 * Draws a title bar's link indicator from two stored values, the mode and whether the link is up,
 * and reports a tap as a signal. setState() replaces both values and asks for a new size and a
 * repaint. labelText() supplies the word to sizeHint() and paintEvent() alike, and the two walk
 * through the same row of parts, so a changed gap or icon size has to be changed in both.
 */
#include "target/ui/connection/connection_mode_chip.h"
#include "shell/readable_ink.h"

#include "target/ui/connection/connection_icon.h"
#include "target/ui/connection/connection_style.h"

#include <QMouseEvent>
#include <QPainter>

namespace tarvex::target
{

namespace
{

QFont chipFont()
{
    // The letter spacing is part of the font, so the measured advance already includes it.
    QFont font;
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return font;
}

} // namespace

ConnectionModeChip::ConnectionModeChip(NetworkMode mode, bool connected, QWidget* parent)
    : QWidget(parent)
    , m_mode(mode)
    , m_connected(connected)
{
    setObjectName(QStringLiteral("connectionModeChip"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground, true);
}

void ConnectionModeChip::setState(NetworkMode mode, bool connected)
{
    m_mode = mode;
    m_connected = connected;
    // The word can change length, for example from a mode's word to OFFLINE, and with it the
    // width.
    updateGeometry();
    update();
}

QString ConnectionModeChip::labelText() const
{
    return m_connected ? networkModeLabel(m_mode) : QStringLiteral("OFFLINE");
}

QSize ConnectionModeChip::sizeHint() const
{
    const int text = QFontMetrics(chipFont()).horizontalAdvance(labelText());
    // From left to right: margin, dot, gap, icon, gap, word, gap, arrow, margin. A word 50 pixels
    // wide gives 68 + 50 = 118.
    return { 8 + 8 + 6 + 16 + 4 + text + 4 + 14 + 8, 30 };
}

void ConnectionModeChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_connected) {
        p.setPen(Qt::NoPen);
        p.setBrush(networkModeQColor(m_mode));
        p.drawRoundedRect(box, 8, 8);
    } else {
        p.setPen(QPen(QColor(255, 255, 255, 60), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 8, 8);
    }
    double x = box.left() + 8;
    const double cy = box.center().y();
    const QColor dot = m_connected ? connection_colours::brightGreen : connection_colours::red;
    QColor glow = dot;
    glow.setAlpha(90);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    // The glow reaches 2 pixels beyond the dot on each side and still ends before the icon, which
    // starts 14 pixels after x.
    p.drawEllipse(QPointF(x + 4, cy), 6, 6);
    p.setBrush(dot);
    p.drawEllipse(QPointF(x + 4, cy), 4, 4);
    x += 14;
    // White reads at 2.5 and 4.2 : 1 on the range's green and the LAN's violet: the least darkened
    // white that reads there (on the violet neither white nor the theme's dark words reach 4.5 : 1).
    const QColor ink
        = m_connected ? shell::readableInkOn(Qt::white, networkModeQColor(m_mode)) : QColor(Qt::white);
    paintConnectionIcon(
        p, m_connected ? networkModeIcon(m_mode) : ConnectionIcon::wifiOff, QRectF(x, cy - 8, 16, 16), ink);
    x += 20;
    p.setFont(chipFont());
    p.setPen(ink);
    const int text = QFontMetrics(chipFont()).horizontalAdvance(labelText());
    p.drawText(QRectF(x, box.top(), text + 2, box.height()), Qt::AlignVCenter | Qt::AlignLeft, labelText());
    x += text + 4;
    paintConnectionIcon(p, ConnectionIcon::dropDown, QRectF(x, cy - 7, 14, 14), ink);
}

void ConnectionModeChip::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that slides off the chip before the release does not count as a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT tapped();
    }
}

} // namespace tarvex::target

#include "moc_connection_mode_chip.cpp"
