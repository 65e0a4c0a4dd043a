/*
 * Styles the labels and buttons of the lane display's screens through style sheets and painted
 * signs. The button makers build on one another: tintedSignButton calls tintedButton for the tint
 * and setButtonSign for the icon, and the colours of the tint pass through laneCss.
 */
#include "lane_display/ui/lane_ui_kit.h"

#include "solo/views/panel_style.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace tarvex::lane_display
{

// The share multiplies the opacity the colour already has: an opaque colour at 0.15 ends at 0.15,
// a half opaque one at 0.4 ends at 0.2.
QString laneCss(const QColor& colour, double opacity)
{
    QColor faded = colour;
    faded.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
    return solo::cssColour(faded);
}

// The typeface is appended after styleLabel has run, so what that call put in the sheet is kept.
void styleMonospaceLabel(QLabel* label, double pixelSize, int weight, const QColor& colour)
{
    solo::styleLabel(label, pixelSize, weight, colour);
    label->setStyleSheet(label->styleSheet() + QStringLiteral(" font-family: monospace;"));
}

// Replaces the button's whole sheet, so it can be called again with another colour.
void tintButton(QPushButton* button, const QColor& colour)
{
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; "
                                         "border-radius: 8px; padding: 6px 12px; font-weight: 600; }")
                              .arg(laneCss(colour), laneCss(colour, 0.15), laneCss(colour, 0.4)));
}

QPushButton* tintedButton(const QString& glyph, const QString& text, const QColor& colour, QWidget* parent,
    const QString& objectName)
{
    auto* button = new QPushButton(glyph.isEmpty() ? text : glyph + QLatin1Char(' ') + text, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    // Keeps the words without the glyph, which the button's text may carry in front.
    button->setProperty("label", text);
    tintButton(button, colour);
    return button;
}

QPushButton* tintedSignButton(shell::KitIcon sign, const QString& text, const QColor& colour, QWidget* parent,
    const QString& objectName)
{
    QPushButton* button = tintedButton(QString(), text, colour, parent, objectName);
    setButtonSign(button, sign, colour);
    return button;
}

// The side is at least 16: a font 13 high gives 16, one 22 high gives 22. It is measured at the
// call, so a later font change needs another call.
void setButtonSign(QPushButton* button, shell::KitIcon sign, const QColor& colour)
{
    const int side = std::max(16, QFontMetrics(button->font()).height());
    button->setIcon(shell::kitIcon(sign, colour, side));
    button->setIconSize(QSize(side, side));
    button->setProperty("sign", static_cast<int>(sign));
}

QLabel* kitSignLabel(
    shell::KitIcon sign, const QColor& colour, int side, QWidget* parent, const QString& objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    showKitSign(label, sign, colour, side);
    return label;
}

// The size is fixed again with each sign, so a new side resizes the label as well.
void showKitSign(QLabel* label, shell::KitIcon sign, const QColor& colour, int side)
{
    label->setProperty("sign", static_cast<int>(sign));
    label->setPixmap(shell::kitIcon(sign, colour, side).pixmap(side, side));
    label->setFixedSize(side, side);
}

} // namespace tarvex::lane_display
