#include "shell/ui/readable_text.h"

#include "shell/ui/dark_theme.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace tarvex::shell
{

namespace
{

double faceLuminance(const QColor& colour)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

double faceContrast(const QColor& a, const QColor& b)
{
    const double la = faceLuminance(a);
    const double lb = faceLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

QColor readableTextOn(const QColor& fill)
{
    const QColor white(Qt::white);
    const double onWhite = faceContrast(white, fill);
    return onWhite >= 4.5 || onWhite >= faceContrast(palette::background, fill) ? white : palette::background;
}

QString primaryButtonTextStyle()
{
    return QStringLiteral("QPushButton:enabled { color: %1; }").arg(readableTextOn(palette::primary).name());
}

QIcon iconInColour(const QIcon& icon, const QColor& colour)
{
    QIcon inColour;
    // The sizes a bar's tool buttons ask for, at one and two device pixels a point.
    for (const int side : { 16, 24, 32, 48 }) {
        QPixmap ink = icon.pixmap(QSize(side, side));
        if (ink.isNull()) {
            continue;
        }
        QPainter painter(&ink);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(ink.rect(), colour);
        painter.end();
        inColour.addPixmap(ink);
    }
    return inColour;
}

} // namespace tarvex::shell
