/*
 * Fits tile text to a width in two ways: by wrapping it and cutting the last line, or by scaling
 * the font down. Both measure with the font they are given, and neither keeps state.
 */
#include "tv/ui/tv_tile_text.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace tarvex::tv
{

QStringList tvElidedLines(const QString& text, const QFont& font, double width, int maxLines)
{
    if (text.isEmpty() || width <= 0 || maxLines < 1) {
        return {};
    }
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // The width decides how much text this line takes, so it must be set before the line's
        // length is read or the next line is created.
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            // The last allowed line takes the rest of the text and is cut.
            const QString rest = text.mid(line.textStart());
            lines.append(QFontMetricsF(font).elidedText(rest.simplified(), Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QFont tvShrunkToWidth(const QFont& font, const QString& text, double width)
{
    QFont shrunk = font;
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    if (advance <= width || advance <= 0 || width <= 0) {
        return shrunk;
    }
    // pixelSize is -1 for a font sized in points, so the size is read, and later set, in the
    // font's own unit.
    const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    // Text 300 wide at 40 px, for a width of 200, gives 26.67; the cast below cuts that to 26,
    // erring toward narrower text.
    const double fitted = std::max(1.0, size * width / advance);
    if (font.pixelSize() > 0) {
        shrunk.setPixelSize(std::max(1, static_cast<int>(fitted)));
    } else {
        shrunk.setPointSizeF(fitted);
    }
    return shrunk;
}

} // namespace tarvex::tv
