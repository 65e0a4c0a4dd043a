#include "shell/ui/role_card.h"

#include "shell/ui/bundled_fonts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tarvex::shell
{

namespace
{

const QColor kCardFill(0x16, 0x1B, 0x22);
const QColor kCardBorder(0x30, 0x36, 0x3D);

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

} // namespace

RoleCardView::RoleCardView(RoleCard card, QWidget* parent)
    : QWidget(parent)
    , m_card(std::move(card))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover, true);
    setAccessibleName(QString(m_card.title).replace(QLatin1Char('\n'), QString()));
}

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
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = 16 * m_scale;
    const bool lit = m_hovered || hasFocus();
    painter.setPen(QPen(lit ? m_card.accent : kCardBorder, lit ? 2 : 1));
    painter.setBrush(m_pressed ? withAlpha(m_card.accent, 40) : kCardFill);
    painter.drawRoundedRect(box, radius, radius);

    const double pad = std::clamp(box.width() * 0.1, 10.0, 40.0);
    const double iconBox = std::clamp(box.width() * 0.28, 36.0, 120.0);
    const QRectF square(box.left() + pad, box.top() + pad, iconBox, iconBox);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(m_card.accent, 38));
    painter.drawRoundedRect(square, iconBox * 0.22, iconBox * 0.22);
    paintShellIcon(painter, m_card.icon,
        square.adjusted(iconBox * 0.2, iconBox * 0.2, -iconBox * 0.2, -iconBox * 0.2), m_card.accent);

    const double textWidth = box.width() - 2 * pad;
    double y = square.bottom() + pad * 0.8;

    QFont title(kArialFamily);
    title.setBold(true);
    title.setPixelSize(int(std::clamp(box.width() * 0.11, 13.0, 48.0)));
    painter.setFont(title);
    painter.setPen(Qt::white);
    const QRectF titleRect = painter.boundingRect(
        QRectF(box.left() + pad, y, textWidth, box.height()), Qt::AlignLeft | Qt::TextWordWrap, m_card.title);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::TextWordWrap, m_card.title);
    y = titleRect.bottom() + pad * 0.4;

    QFont subtitle(kArialFamily);
    subtitle.setWeight(QFont::DemiBold);
    subtitle.setPixelSize(int(std::clamp(box.width() * 0.065, 10.0, 28.0)));
    painter.setFont(subtitle);
    painter.setPen(m_card.accent);
    const QRectF subtitleRect = painter.boundingRect(QRectF(box.left() + pad, y, textWidth, box.height()),
        Qt::AlignLeft | Qt::TextWordWrap, m_card.subtitle);
    painter.drawText(subtitleRect, Qt::AlignLeft | Qt::TextWordWrap, m_card.subtitle);
    y = subtitleRect.bottom() + pad * 0.4;

    QFont description(kArialFamily);
    description.setPixelSize(int(std::clamp(box.width() * 0.058, 9.0, 24.0)));
    painter.setFont(description);
    painter.setPen(QColor(255, 255, 255, 138));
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
    const bool wasPressed = m_pressed;
    m_pressed = false;
    update();
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        activate();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void RoleCardView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activate();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void RoleCardView::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void RoleCardView::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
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
