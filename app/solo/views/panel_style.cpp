/*
 * Gives the solo views their shared look through painting, fonts and style sheets. styledLabel()
 * creates a label and leaves its looks to styleLabel(), and the colours written into the sheets
 * here pass through cssColour(). Nothing is kept between calls, and a new label belongs to the
 * parent it is given.
 */
#include "solo/views/panel_style.h"

#include "shell/ui/own_font.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>

namespace tarvex::solo
{

void paintDimmedWithCard(QWidget& overlay, int dimAlpha)
{
    QPainter painter(&overlay);
    painter.fillRect(overlay.rect(), QColor(0, 0, 0, dimAlpha));
    // Hidden children do not count in childrenRect(), so an overlay with nothing visible in it is
    // only dimmed. The card reaches 28 pixels past the words at the sides and 20 above and below:
    // words of 200 x 100 get a card of 256 x 140. The children paint after their parent and so
    // land on top of it.
    const QRect words = overlay.childrenRect();
    if (words.isEmpty()) {
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(words.adjusted(-28, -20, 28, 20)), 14, 14);
    painter.fillPath(card, soloColours::surface);
}

void styleZoomSlider(QSlider* slider)
{
    // The orientation is read once, so it must be set before this call. The part up to the handle
    // is the sub-page on a horizontal slider but the add-page, below the handle, on a vertical
    // one.
    const bool across = slider->orientation() == Qt::Horizontal;
    const QString side = across ? QStringLiteral("height") : QStringLiteral("width");
    const QString filled = across ? QStringLiteral("sub-page") : QStringLiteral("add-page");
    // The handle is 12 pixels plus a border of 2 on each side, so 16, and a radius of 8 makes it
    // round. The margin of -6 lets it stand out on both sides of the 4 pixel groove: 6 + 4 + 6 =
    // 16.
    slider->setStyleSheet(
        QStringLiteral(
            "QSlider::groove { background: %1; border-radius: 2px; %2: 4px; }"
            "QSlider::%3 { background: %4; border-radius: 2px; }"
            "QSlider::handle { background: %4; border: 2px solid %5; border-radius: 8px; width: 12px;"
            " height: 12px; margin: %6; }")
            .arg(cssColour(soloColours::muted), side, filled, cssColour(soloColours::blue),
                cssColour(soloColours::text), across ? QStringLiteral("-6px 0") : QStringLiteral("0 -6px")));
}

QString cssColour(const QColor& colour)
{
    // Alpha is written on Qt's scale of 0 to 255, so 178 stays 178 and does not become a fraction.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

void styleLabel(QLabel* label, double pixelSize, int weight, const QColor& colour, bool italic)
{
    QFont font = label->font();
    // A pixel size must be above 0 for QFont, hence the floor of 1. The style sheet below repeats
    // size, weight and slant from the same arguments, so a change to one must be made in the
    // other.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(italic);
    shell::setOwnFont(label, font);
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; font-size: %2px; font-weight: %3;%4")
            .arg(cssColour(colour))
            .arg(std::max(1, qRound(pixelSize)))
            .arg(weight)
            .arg(italic ? QStringLiteral(" font-style: italic;") : QString()));
}

QLabel* styledLabel(const QString& text, double pixelSize, int weight, const QColor& colour, QWidget* parent,
    const QString& objectName)
{
    auto* label = new QLabel(text, parent);
    if (!objectName.isEmpty()) {
        label->setObjectName(objectName);
    }
    styleLabel(label, pixelSize, weight, colour);
    return label;
}

QLabel* signLabel(
    shell::KitIcon sign, int side, const QColor& colour, QWidget* parent, const QString& objectName)
{
    auto* label = new QLabel(parent);
    if (!objectName.isEmpty()) {
        label->setObjectName(objectName);
    }
    label->setPixmap(shell::kitIcon(sign, colour, side).pixmap(side, side));
    label->setFixedSize(side, side);
    return label;
}

} // namespace tarvex::solo
