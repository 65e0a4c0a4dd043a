/*
 * Turns a style value into the forms Qt takes: a QFont, a string of style sheet declarations, or
 * both set on a widget along with palette colours. applyTo builds on the other two methods, which
 * round the size alike, so font and sheet name the same pixel size. The free functions at the end
 * fill in a style, with defaults for what the caller leaves out.
 */
#include "shell/ui/text_styles.h"

#include "shell/ui/bundled_fonts.h"
#include "shell/ui/own_font.h"

#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace tarvex::shell
{

QFont TextStyle::font(const QFont& ambient) const
{
    QFont f = ambient;
    f.setFamilies({ family });
    f.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    // Whole pixels and at least 1, as Qt refuses a pixel size of zero or less: 12.5 gives 13, 0.3
    // gives 1.
    f.setPixelSize(std::max(1, int(std::lround(fontSize))));
    return f;
}

QString TextStyle::styleSheet() const
{
    return QStringLiteral("font-family: \"%1\"; font-weight: %2; font-size: %3px; color: %4;")
        .arg(family)
        .arg(std::clamp(weight, 100, 900))
        .arg(std::max(1, int(std::lround(fontSize))))
        .arg(color.alpha() == 255 ? color.name(QColor::HexRgb)
                                  : QStringLiteral("rgba(%1, %2, %3, %4)")
                                        .arg(color.red())
                                        .arg(color.green())
                                        .arg(color.blue())
                                        .arg(color.alpha()));
}

void TextStyle::applyTo(QWidget* widget) const
{
    if (widget == nullptr) {
        return;
    }
    // Kept as the widget's own size, so that a sheet set on it later (a frame, a new colour) keeps it.
    setOwnFont(widget, font(widget->font()));
    // This replaces a sheet set on the widget before.
    widget->setStyleSheet(styleSheet());
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    widget->setPalette(p);
}

TextStyle arialStyle(std::optional<int> weight, std::optional<QColor> color, std::optional<double> fontSize)
{
    return TextStyle { kArialFamily, weight.value_or(400), color.value_or(QColor(0x1F, 0x29, 0x37)),
        fontSize.value_or(14.0) };
}

TextStyle arialMediumStyle(const QColor& color, std::optional<int> weight, std::optional<double> fontSize)
{
    return TextStyle { kArialFamily, weight.value_or(500), color, fontSize.value_or(12.0) };
}

TextStyle impactStyle(const QColor& color, std::optional<int> weight, std::optional<double> fontSize)
{
    return TextStyle { kImpactFamily, weight.value_or(600), color, fontSize.value_or(16.0) };
}

TextStyle timesBoldStyle(double fontSize, std::optional<QColor> color)
{
    // The weight is fixed at 700, and the caller must give the size.
    return TextStyle { kTimesFamily, 700, color.value_or(QColor(0x6B, 0x72, 0x80)), fontSize };
}

} // namespace tarvex::shell
