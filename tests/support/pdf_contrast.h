#pragma once

#include "tests/support/drawn_contrast.h"
#include "tests/support/pdf_probe.h"

#include <QFile>
#include <QImage>
#include <QRect>
#include <QStringList>

#include <algorithm>

namespace tarvex::test
{

// The texts of a written PDF that read below minimum against what the page really draws behind
// them (a stripe, a header's fill, the paper), each as "page N "text" ratio:1". The pages are
// drawn by pdftoppm; each text is judged in the box from its baseline's start up to its size,
// about as wide as its letters. A text without a letter or digit (a rule, a dash) is left out.
// With largeReadsAtThree, a large text (14 pt bold and over, or 18 pt and over) is held to 3 : 1,
// as a heading or a big figure reads.
inline QStringList lowContrastPdfTexts(
    const QString& path, double minimum = 4.5, bool largeReadsAtThree = false)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return { QStringLiteral("cannot read %1").arg(path) };
    }
    const PdfProbe probe = PdfProbe::read(file.readAll());
    if (!probe.valid) {
        return { QStringLiteral("not a readable PDF: %1").arg(path) };
    }
    constexpr int kDotsPerInch = 144;
    constexpr double kScale = kDotsPerInch / 72.0;
    QStringList found;
    for (int page = 0; page < probe.pageCount(); ++page) {
        const QImage picture = drawnPdfPage(path, page, kDotsPerInch);
        if (picture.isNull()) {
            return { QStringLiteral("pdftoppm gave no picture of page %1").arg(page + 1) };
        }
        for (const PdfTextRun& run : probe.pages.at(page)) {
            const QString text = run.text.trimmed();
            if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); })) {
                continue;
            }
            const double width = std::max(run.size * 0.5, 0.45 * run.size * static_cast<double>(text.size()));
            const QRect box(qRound(run.x * kScale), qRound((run.y - 0.72 * run.size) * kScale),
                qRound(width * kScale), qRound(0.8 * run.size * kScale));
            const double ratio = pictureContrastWithin(picture, box);
            const bool large
                = run.size >= 18.0 || (run.size >= 14.0 && run.font.contains(QLatin1String("Bold")));
            if (ratio < (largeReadsAtThree && large ? std::min(minimum, 3.0) : minimum)) {
                found << QStringLiteral("page %1 \"%2\" %3:1")
                             .arg(page + 1)
                             .arg(text.left(40))
                             .arg(ratio, 0, 'f', 2);
            }
        }
    }
    return found;
}

} // namespace tarvex::test
