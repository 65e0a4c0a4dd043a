#include "shell/ui/elided_lines.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>

namespace tarvex::shell
{

QStringList elidedLines(const QString& text, const QFont& font, double width, int maxLines)
{
    QStringList lines;
    if (maxLines <= 0 || text.isEmpty()) {
        return lines;
    }
    const double lineWidth = std::max(1.0, width);
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    bool cut = false;
    for (const QString& paragraph : paragraphs) {
        if (lines.size() >= maxLines) {
            cut = true;
            break;
        }
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font);
        // A word longer than the line (an e-mail address, a code) breaks where the line ends: kept
        // whole it was drawn past the label's edge and cut there without its ellipsis.
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            if (lines.size() >= maxLines) {
                cut = true;
                break;
            }
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    if (cut && !lines.isEmpty()) {
        const QFontMetricsF metrics(font);
        const QString last = lines.last() + QStringLiteral("\u2026");
        lines.last() = metrics.horizontalAdvance(last) <= lineWidth
            ? last
            : metrics.elidedText(last, Qt::ElideRight, lineWidth);
    }
    return lines;
}

} // namespace tarvex::shell
