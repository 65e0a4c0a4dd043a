/*
 * Copies the text one UTF-16 unit at a time, replacing a few symbols; characters without a case of
 * their own, accented letters included, pass through unchanged.
 */
#include "pdf/ascii_for_pdf.h"

namespace tarvex::pdf
{

QString asciiForPdf(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x2197: // ↗
        case 0x2198: // ↘
        case 0x2192: // →
            break;
        case 0x2014: // —
        case 0x2013: // –
            result.append(QLatin1Char('-'));
            break;
        case 0x2265: // ≥
            result.append(QLatin1String(">="));
            break;
        case 0x2264: // ≤
            result.append(QLatin1String("<="));
            break;
        default:
            result.append(c);
        }
    }
    // Trimming comes last because a dropped arrow can leave its space behind.
    return result.trimmed();
}

} // namespace tarvex::pdf
