/*
 * Supplies the look and the file output that the academy PDFs share. The layout helpers keep no
 * state and only return styles and elements for the caller to place; the title and academyBoldOn
 * pass their colour through readableInkOn first. For output, a caller cleans the variable part of
 * a name with academyFileSafe, then gives name and bytes to saveAcademyPdf.
 */
#include "modes/range_simulation/documents/academy_pdf_parts.h"
#include "platform/exported_file.h"

#include "platform/debug_log.h"
#include "platform/paths.h"
#include "shell/readable_ink.h"

#include <QDir>
#include <QFont>

#include <stdexcept>

namespace tarvex::simulation
{

pdf::PdfTextStyle academyText(double size, const QColor& colour)
{
    return pdf::PdfTextStyle { .font = pdf::PdfFont::helvetica, .size = size, .color = colour };
}

pdf::PdfTextStyle academyBold(double size, const QColor& colour)
{
    return pdf::PdfTextStyle { .font = pdf::PdfFont::helveticaBold, .size = size, .color = colour };
}

pdf::PdfElementPtr academyPageHeader(const QString& title, double titleSize, const QString& info, double infoSize,
    const QString& badge, const QColor& badgeText, const QColor& badgeFill)
{
    const QColor orange(0xFF, 0x6B, 0x35);
    // The title in the orange of the rule under it, taken only as dark as it needs to read on the
    // white page (a heading of 14 pt bold reads at 3 : 1, a smaller one at 4.5 : 1).
    QFont heading;
    heading.setBold(true);
    // Points become pixels at 96 to the inch: 14 pt gives 18.67, rounded to 19, and 12 pt gives
    // 16. This font only informs the choice of ink; the drawn title takes its size from
    // academyBold.
    heading.setPixelSize(qRound(titleSize * 4.0 / 3.0));
    const QColor titleInk = shell::readableInkOn(orange, Qt::white, heading);
    pdf::PdfBoxStyle badgeBox;
    badgeBox.background = badgeFill;
    badgeBox.padding = pdf::PdfEdgeInsets::symmetric(6.0, 2.0);
    badgeBox.radius = 3.0;
    return pdf::pdfColumn(
        { pdf::pdfText(title, academyBold(titleSize, titleInk)), pdf::pdfSpace(0, 2.0),
            pdf::pdfText(info, academyText(infoSize)), pdf::pdfSpace(0, 3.0),
            pdf::pdfRow({ { pdf::pdfBox(pdf::pdfText(badge, academyBold(9, badgeText)), badgeBox) },
                { pdf::pdfSpace(0, 0), 1.0 } }),
            pdf::pdfRule(2.0, orange, 4.0, 8.0) },
        0.0);
}

pdf::PdfElementPtr academyYouBadge()
{
    pdf::PdfBoxStyle box;
    box.background = QColor(0x7C, 0x4D, 0xFF);
    box.padding = pdf::PdfEdgeInsets::symmetric(3.0, 1.0);
    box.radius = 2.0;
    return pdf::pdfBox(pdf::pdfText(QStringLiteral("YOU"), academyBold(7, Qt::white)), box);
}

pdf::PdfTextStyle academyBoldOn(double size, const QColor& colour, const QColor& face)
{
    return academyBold(size, shell::readableInkOn(colour, face));
}

QString academyFileSafe(const QString& text)
{
    QString safe = text;
    // Works on UTF-16 units, so the length stays the same and a surrogate pair becomes two
    // underscores. Different texts can end up alike: "A-1" and "A 1" both give "A_1".
    for (QChar& c : safe) {
        const char16_t u = c.unicode();
        const bool kept = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
        if (!kept) {
            c = QLatin1Char('_');
        }
    }
    return safe;
}

QString saveAcademyPdf(const QByteArray& pdf, const QString& fileName, const QString& logTag)
{
    const QString documents = Paths::documents();
    // Checked first because an empty path would turn the folder into "/Tarvex Academy", at the
    // root of the file system.
    if (documents.isEmpty()) {
        throw std::runtime_error("no documents folder");
    }
    const QString folder = documents + QStringLiteral("/Tarvex Academy");
    // mkpath also succeeds when the folder already exists, so later exports pass.
    if (!QDir().mkpath(folder)) {
        throw std::runtime_error(("cannot create folder " + folder).toStdString());
    }
    const QString path = QDir(folder).filePath(fileName);
    writeExportedFile(path, pdf);
    debugPrint(QLatin1Char('[') + logTag + QStringLiteral("] saved ") + path);
    return path;
}

} // namespace tarvex::simulation
