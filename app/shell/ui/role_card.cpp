/*
 * Paints a card with an icon, title, subtitle and description, and runs the card's action when it
 * is clicked. Text and icon sizes follow from the width of the frame that paintFrame() returns,
 * and each block starts below the measured bottom of the one before. The mouse handlers keep
 * m_pressed, which paintEvent() passes on for the frame and the text colours.
 */
#include "shell/ui/role_card.h"

#include "shell/ui/bundled_fonts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tarvex::shell
{

RoleCardView::RoleCardView(RoleCard card, QWidget* parent)
    : TappableCard(parent)
    , m_card(std::move(card))
{
    // Read from m_card, since card has already been moved from.
    setAccessibleName(QString(m_card.title).replace(QLatin1Char('\n'), QString()));
}

// The factor reaches only the value of 16 handed to paintFrame(); the other sizes come from the
// card's width.
void RoleCardView::setScale(double factor)
{
    m_scale = factor;
    update();
}

void RoleCardView::activate()
{
    if (m_card.action) {
        m_card.action();
    }
}

void RoleCardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF box = paintFrame(painter, 16 * m_scale, m_card.accent, m_pressed);

    // A frame 250 wide gets a padding of 25, an icon of 70 and text 200 wide, with pixel sizes of
    // 27, 16 and 14 for title, subtitle and description.
    const double pad = std::clamp(box.width() * 0.1, 10.0, 40.0);
    const double iconBox = std::clamp(box.width() * 0.28, 36.0, 120.0);
    const QRectF square = paintIconSquare(painter, QPointF(box.left() + pad, box.top() + pad), iconBox,
        m_card.icon, m_card.accent, 38, 0.22, 0.2);

    const double textWidth = box.width() - 2 * pad;
    double y = square.bottom() + pad * 0.8;

    QFont title(kArialFamily);
    title.setBold(true);
    title.setPixelSize(int(std::clamp(box.width() * 0.11, 13.0, 48.0)));
    painter.setFont(title);
    painter.setPen(Qt::white);
    // Measured with the painter's current font, so the font must be set first. A title that wraps
    // onto more lines pushes the subtitle and description down.
    const QRectF titleRect = painter.boundingRect(
        QRectF(box.left() + pad, y, textWidth, box.height()), Qt::AlignLeft | Qt::TextWordWrap, m_card.title);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::TextWordWrap, m_card.title);
    y = titleRect.bottom() + pad * 0.4;

    QFont subtitle(kArialFamily);
    subtitle.setWeight(QFont::DemiBold);
    subtitle.setPixelSize(int(std::clamp(box.width() * 0.065, 10.0, 28.0)));
    painter.setFont(subtitle);
    // The competitions' pink reads at 4.0 : 1 on the card's face.
    painter.setPen(inkOnFrame(m_card.accent, m_card.accent, m_pressed));
    const QRectF subtitleRect = painter.boundingRect(QRectF(box.left() + pad, y, textWidth, box.height()),
        Qt::AlignLeft | Qt::TextWordWrap, m_card.subtitle);
    painter.drawText(subtitleRect, Qt::AlignLeft | Qt::TextWordWrap, m_card.subtitle);
    y = subtitleRect.bottom() + pad * 0.4;

    QFont description(kArialFamily);
    description.setPixelSize(int(std::clamp(box.width() * 0.058, 9.0, 24.0)));
    painter.setFont(description);
    painter.setPen(inkOnFrame(QColor(255, 255, 255, 138), m_card.accent, m_pressed));
    // The description gets what is left above the bottom padding, down to nothing, and the clip
    // cuts off lines that do not fit.
    const QRectF descriptionRect(box.left() + pad, y, textWidth, std::max(0.0, box.bottom() - pad - y));
    painter.setClipRect(descriptionRect);
    painter.drawText(descriptionRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_card.description);
}

void RoleCardView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
    QWidget::mousePressEvent(event);
}

void RoleCardView::mouseReleaseEvent(QMouseEvent* event)
{
    // The flag is cleared on any release, including one outside the card, which lets the user
    // slide off to cancel.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    update();
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // The action may change the screen, so nothing touches the card after it.
        activate();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void RoleCardView::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void RoleCardView::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

} // namespace tarvex::shell

#include "moc_role_card.cpp"
