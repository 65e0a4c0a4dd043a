/*
 * Gives the chooser cards their input handling and shared painting. Hover and focus both feed
 * lit(), which paintFrame reads to pick the outline, while the pressed look is passed in by the
 * caller. frameFace gives the colour that paintFrame's fill shows, and inkOnFrame fits text
 * colours to it, so the fill rules of the two must stay the same.
 */
#include "shell/ui/tappable_card.h"
#include "shell/readable_ink.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/paint_helpers.h"

#include <QKeyEvent>
#include <QPainter>

namespace tarvex::shell
{

namespace
{

const QColor kCardFill(0x16, 0x1B, 0x22);
const QColor kCardBorder(0x30, 0x36, 0x3D);


} // namespace

TappableCard::TappableCard(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover, true);
}

void TappableCard::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activate();
        return;
    default:
        // QWidget ignores the key, so it travels on to the parent.
        QWidget::keyPressEvent(event);
    }
}

void TappableCard::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void TappableCard::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

QRectF TappableCard::paintFrame(QPainter& painter, double radius, const QColor& accent, bool pressed) const
{
    // The 2 pixel lit outline is centred on the box's edge and reaches 1 pixel past it; a 200 by
    // 100 card gets a box of 198 by 98 at (1, 1), so the line is not cut.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool on = lit();
    painter.setPen(QPen(on ? accent : kCardBorder, on ? 2 : 1));
    painter.setBrush(pressed ? withAlpha(accent, 40) : kCardFill);
    painter.drawRoundedRect(box, radius, radius);
    return box;
}

QColor TappableCard::frameFace(const QColor& accent, bool pressed)
{
    return pressed ? shownFace(withAlpha(accent, 40), palette::background) : kCardFill;
}

QColor TappableCard::inkOnFrame(const QColor& ink, const QColor& accent, bool pressed)
{
    return readableInkOn(ink, frameFace(accent, pressed));
}

QRectF TappableCard::paintIconSquare(QPainter& painter, QPointF topLeft, double size, ShellIcon icon,
    const QColor& accent, int tintAlpha, double corner, double inset)
{
    const QRectF square(topLeft, QSizeF(size, size));
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(accent, tintAlpha));
    painter.drawRoundedRect(square, size * corner, size * corner);
    // With size 40 and inset 0.25 the margin is 10, and the icon gets the middle 20 by 20.
    const double margin = size * inset;
    paintShellIcon(painter, icon, square.adjusted(margin, margin, -margin, -margin), accent);
    return square;
}

} // namespace tarvex::shell

#include "moc_tappable_card.cpp"
