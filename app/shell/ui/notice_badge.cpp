/*
 * Draws a rounded amber badge with a gift-card icon and one line of text, cut with an ellipsis
 * when space is short. setText drives both the content and the visibility. The size hints and the
 * painting use the same font, icon size and paddings, so a change to one of these must reach both.
 */
#include "shell/ui/notice_badge.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarvex::shell
{

namespace
{

const QColor kAmber { 0xFF, 0xB0, 0x20 };

} // namespace

NoticeBadge::NoticeBadge(const std::optional<QString>& text, double fontSize, QWidget* parent)
    : QWidget(parent)
    , m_fontSize(fontSize)
{
    setObjectName(QStringLiteral("noticeBadge"));
    // The layout may make the badge narrower than its hint but not wider; the height is fixed.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setText(text);
}

// No value and an empty string count the same. The flag records that the badge hid itself, so
// show() is called just to undo that: a badge with text that its owner hid stays hidden when the
// text changes. It also keeps a first text given in the constructor from showing the widget early.
void NoticeBadge::setText(const std::optional<QString>& text)
{
    m_text = text.value_or(QString());
    setToolTip(m_text);
    // Hidden widgets take no space in a layout, not even its spacing.
    if (m_text.isEmpty() && !m_hiddenWhileEmpty) {
        m_hiddenWhileEmpty = true;
        hide();
    } else if (!m_text.isEmpty() && m_hiddenWhileEmpty) {
        m_hiddenWhileEmpty = false;
        show();
    }
    updateGeometry();
    update();
}

QFont NoticeBadge::textFont() const
{
    QFont f = font();
    f.setWeight(QFont::Bold);
    // Pixel sizes are whole and must be above zero, so 11.5 becomes 12 and 0.3 becomes 1.
    f.setPixelSize(std::max(1, int(std::lround(m_fontSize))));
    f.setLetterSpacing(QFont::AbsoluteSpacing, kLetterSpacing);
    return f;
}

// At font size 12 the icon is 14, so the width is 16 + 14 + 4 plus the text. A text of 50.3 gives
// 84.3, rounded up to 85; rounding down would leave too little room and cut the text.
QSize NoticeBadge::sizeHint() const
{
    if (m_text.isEmpty()) {
        return QSize(0, 0);
    }
    const QFontMetricsF fm(textFont());
    const double width = 2 * kSidePadding + iconSize() + kGap + fm.horizontalAdvance(m_text);
    const double height = 2 * kVerticalPadding + std::max(iconSize(), fm.height());
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

QSize NoticeBadge::minimumSizeHint() const
{
    if (m_text.isEmpty()) {
        return QSize(0, 0);
    }
    // Room for the icon and an ellipsis; the rest of the text may be cut.
    const QFontMetricsF fm(textFont());
    const double width
        = 2 * kSidePadding + iconSize() + kGap + fm.horizontalAdvance(QStringLiteral("\u2026"));
    return QSize(int(std::ceil(width)), sizeHint().height());
}

// Can be negative: at font size 12 a width of 30 leaves 30 - 16 - 14 - 4 = -4. Callers clamp it to
// zero.
double NoticeBadge::textWidthAvailable() const
{
    return width() - 2.0 * kSidePadding - iconSize() - kGap;
}

QString NoticeBadge::shownText() const
{
    const QFontMetricsF fm(textFont());
    return fm.elidedText(m_text, Qt::ElideRight, std::max(0.0, textWidthAvailable()));
}

void NoticeBadge::paintEvent(QPaintEvent*)
{
    if (m_text.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QColor fill = kAmber;
    fill.setAlphaF(0.2f);
    QColor border = kAmber;
    border.setAlphaF(0.6f);
    painter.setPen(QPen(border, 1.0));
    painter.setBrush(fill);
    // The half-pixel inset keeps the whole one-pixel border inside the widget, where it is not
    // clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);

    const double centreY = height() / 2.0;
    const QRectF icon(kSidePadding, centreY - iconSize() / 2, iconSize(), iconSize());
    paintGiftCardIcon(painter, icon, kAmber);

    painter.setFont(textFont());
    painter.setPen(kAmber);
    const QRectF textRect(icon.right() + kGap, 0, std::max(0.0, textWidthAvailable()), height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

// All measures are shares of the shorter side, so the icon scales with the square. For 14 the card
// is 11.76 by 8.4 and the stroke 1.26; below about 11 the stroke stays at 1.
void paintGiftCardIcon(QPainter& painter, const QRectF& square, const QColor& colour)
{
    const double s = std::min(square.width(), square.height());
    const QPointF c = square.center();
    const double stroke = std::max(1.0, 0.09 * s);
    const QRectF card(c.x() - 0.42 * s, c.y() - 0.3 * s, 0.84 * s, 0.6 * s);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(colour, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The caller may have a brush set, as paintEvent does, and it would fill the card.
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(card, 0.08 * s, 0.08 * s);
    // A ribbon across the card, with a bow where it meets the upper band.
    const double bandY = card.top() + 0.32 * card.height();
    const double ribbonX = card.left() + 0.36 * card.width();
    painter.drawLine(QPointF(card.left(), bandY), QPointF(card.right(), bandY));
    painter.drawLine(QPointF(ribbonX, card.top()), QPointF(ribbonX, card.bottom()));
    QPainterPath bow;
    bow.moveTo(ribbonX, bandY);
    // Each curve ends where it starts, which makes a loop; the second mirrors the first. The loops
    // rise about 0.12 s above the band, less than the 0.19 s up to the card's edge.
    bow.cubicTo(ribbonX - 0.22 * s, bandY - 0.28 * s, ribbonX - 0.3 * s, bandY, ribbonX, bandY);
    bow.moveTo(ribbonX, bandY);
    bow.cubicTo(ribbonX + 0.22 * s, bandY - 0.28 * s, ribbonX + 0.3 * s, bandY, ribbonX, bandY);
    painter.drawPath(bow);
    painter.restore();
}

} // namespace tarvex::shell

#include "moc_notice_badge.cpp"
