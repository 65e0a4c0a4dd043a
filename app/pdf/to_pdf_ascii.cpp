/*
 * Folds text in one left-to-right pass: code points below 128 are copied as they are, line breaks
 * and control characters included, and the rest go through a fixed switch that adds an ASCII
 * spelling or nothing.
 */
#include "pdf/to_pdf_ascii.h"

#include <QStringView>

namespace tarvex::pdf
{

QString toPdfAscii(const QString& text)
{
    QString folded;
    folded.reserve(text.size());
    // Walking UCS-4 rather than UTF-16 units makes a surrogate pair arrive as one code point.
    for (const char32_t point : QStringView(text).toUcs4()) {
        if (point < 128) {
            folded.append(QChar(char16_t(point)));
            continue;
        }
        switch (point) {
        case 0x2014:
        case 0x2013:
        case 0x2012:
        case 0x2212:
        // The middle dot counts as a dash here, so "a · b" becomes "a - b".
        case 0x00B7:
            folded.append(u'-');
            break;
        case 0x2022:
            folded.append(u'*');
            break;
        case 0x2026:
            folded.append(QStringLiteral("..."));
            break;
        case 0x2192:
            folded.append(QStringLiteral("->"));
            break;
        case 0x2190:
            folded.append(QStringLiteral("<-"));
            break;
        case 0x00B1:
            folded.append(QStringLiteral("+/-"));
            break;
        case 0x00D7:
            folded.append(u'x');
            break;
        case 0x2265:
            folded.append(QStringLiteral(">="));
            break;
        case 0x2264:
            folded.append(QStringLiteral("<="));
            break;
        case 0x2248:
            folded.append(u'~');
            break;
        case 0x00B0:
            // The space is part of the replacement: "20°C" becomes "20 degC".
            folded.append(QStringLiteral(" deg"));
            break;
        case 0x2018:
        case 0x2019:
            folded.append(u'\'');
            break;
        case 0x201C:
        case 0x201D:
            folded.append(u'"');
            break;
        case 0x00A0:
            folded.append(u' ');
            break;
        default:
            break;
        }
    }
    return folded;
}

} // namespace tarvex::pdf
