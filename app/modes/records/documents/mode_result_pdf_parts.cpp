/*
 * Supplies the shared pieces of the result PDFs: shortened names, signed margins, file names,
 * target pictures, text cells and whole pages with a footer, plus saving or sharing the finished
 * bytes. Pictures run from a list of shots through a zoom and a painter into paintedTargetPng,
 * where both the desktop and the lane renderer end. A picture that can't be made travels on as an
 * empty optional, and shadowImageCell turns that into a "No data" box, so the document can still
 * be built.
 */
#include "modes/records/documents/mode_result_pdf_parts.h"
#include "platform/exported_file.h"

#include "pdf/pdf_document.h"
#include "pdf/pdf_pages.h"
#include "platform/paths.h"
#include "shell/system_actions.h"
#include "target/ui/faces/auto_zoom.h"
#include "target/ui/faces/painter_factory.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

namespace tarvex::mode_records
{

namespace
{

const QColor kOpponentShotBlue { 0x42, 0xA5, 0xF5 };
const QColor kWinningTotalFill { 0xE8, 0xF5, 0xE9 };
const QColor kWinningTotalBorder { 0x66, 0xBB, 0x6A };

QString underscored(QString text)
{
    return text.replace(QLatin1Char(' '), QLatin1Char('_'));
}

// A name taken from data must stay a plain file name inside the Downloads folder.
QString plainFileName(QString name)
{
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(u'\0')) {
            c = QLatin1Char('_');
        }
    }
    // Separators are already gone here: "../a" has become ".._a" and leaves as "_._a". A leading
    // dot would hide the file on Unix-like systems.
    if (name.startsWith(QLatin1Char('.'))) {
        name[0] = QLatin1Char('_');
    }
    return name;
}

} // namespace

// Keeps the shorter of the first and last word whole and cuts the other to its initial.
// "Maximilian Roth" gives "M. Roth" and "Anna Schneider" gives "Anna S."; at equal length the
// first word stays, so "Anna Roth" gives "Anna R.". Middle words drop out, and a name of fewer
// than two words comes back untouched, outer blanks included.
QString compactAthleteName(const QString& name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (words.size() < 2) {
        return name;
    }
    const QString& first = words.first();
    const QString& last = words.last();
    if (first.size() > last.size()) {
        return first.left(1) + QStringLiteral(". ") + last;
    }
    return first + QLatin1Char(' ') + last.left(1) + QLatin1Char('.');
}

QString userShortName(const mode_records::ShadowFinalsResult& result)
{
    return result.userName.isEmpty() ? QStringLiteral("YOU") : compactAthleteName(result.userName);
}

QString opponentShortName(const mode_records::ShadowFinalsResult& result)
{
    return compactAthleteName(result.opponent.name);
}

// One decimal with a plus sign for a lead; the minus comes from the number itself. 1.26 gives
// "+1.3" and -0.5 gives "-0.5".
QString signedDelta(double margin)
{
    if (std::isnan(margin)) {
        return QStringLiteral("NaN");
    }
    // Without this test -0.04 would print as "-0.0" and 0.04 as "+0.0".
    if (margin == 0.0 || std::abs(margin) < 0.05) {
        return QStringLiteral("0.0");
    }
    return (margin > 0 ? QStringLiteral("+") : QString()) + QString::number(margin, 'f', 1);
}

QString signedDelta(const mode_records::ShadowFinalsResult& result)
{
    return signedDelta(result.margin);
}

pdf::PdfElementPtr resultTextCell(
    const QString& text, const pdf::PdfTextStyle& style, double width, pdf::PdfAlignment alignment)
{
    // The box places the text and the text aligns its own lines, so both follow the one alignment;
    // an x from -0.5 to 0.5 counts as centred.
    const pdf::PdfTextAlign align = alignment.x < -0.5 ? pdf::PdfTextAlign::left
        : alignment.x > 0.5                       ? pdf::PdfTextAlign::right
                                                  : pdf::PdfTextAlign::center;
    pdf::PdfBoxStyle box;
    box.width = width;
    box.padding = pdf::PdfEdgeInsets::symmetric(6.0, 3.0);
    box.alignment = alignment;
    return pdf::pdfBox(pdf::pdfText(text, style, align), box);
}

pdf::PdfElementPtr playerResultColumn(pdf::PdfFont bold, pdf::PdfFont regular, bool highlighted, const QString& name,
    const QString& subLine, const QString& total)
{
    pdf::PdfBoxStyle totalBox;
    totalBox.padding = pdf::PdfEdgeInsets::symmetric(10.0, 4.0);
    if (highlighted) {
        totalBox.background = kWinningTotalFill;
        totalBox.border = kWinningTotalBorder;
        totalBox.borderWidth = 0.5;
    }
    return pdf::pdfColumn(
        {
            pdf::pdfText(name, pdf::PdfTextStyle { .font = bold, .size = 12.0 }, pdf::PdfTextAlign::center),
            pdf::pdfSpace(0, 2.0),
            pdf::pdfText(subLine, pdf::PdfTextStyle { .font = regular, .size = 9.0 }, pdf::PdfTextAlign::center),
            pdf::pdfSpace(0, 6.0),
            pdf::pdfBox(
                pdf::pdfText(total, pdf::PdfTextStyle { .font = bold, .size = 16.0 }, pdf::PdfTextAlign::center), totalBox),
        },
        0.0, false, 0.0);
}

// Desktop picture. The size is cut to whole pixels, and less than one pixel yields no picture. The
// opponent's colour is set in the ten-metre options alone.
std::optional<QByteArray> renderModeTargetImage(
    const QList<training::Shot>& shots, training::EventType event, double size, bool opponentColour)
{
    const int side = static_cast<int>(size);
    if (side <= 0) {
        return std::nullopt;
    }
    // The zoom is worked out from the shots, so an empty list skips that and shows the face at 1.
    const double zoom = shots.isEmpty() ? 1.0 : target::autoZoomFor(shots, event);
    target::OverlayFaceOptions options;
    options.paperTint = true;
    if (opponentColour) {
        options.tenMetre.markerColour = kOpponentShotBlue;
    }
    const std::unique_ptr<target::TargetPainter> painter
        = target::buildTargetPainter(event, shots, zoom, options);
    if (!painter) {
        return std::nullopt;
    }
    return paintedTargetPng(*painter, side);
}

std::optional<QByteArray> paintedTargetPng(const target::TargetPainter& painter, int side)
{
    if (side <= 0) {
        return std::nullopt;
    }
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return std::nullopt;
    }
    // A new QImage holds uninitialised pixels, so it is cleared before painting; transparent lets
    // the page show wherever the face paints nothing.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is encoded, since an image should not
        // be read while a painter is still active on it.
        QPainter canvas(&image);
        canvas.setRenderHint(QPainter::Antialiasing);
        painter.paint(canvas, QSizeF(side, side));
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || png.isEmpty()) {
        return std::nullopt;
    }
    return png;
}

// Each kind reads only its own fields, so the others may stay at their defaults. An opponent "Anna
// Roth" in a shadow match gives "ShadowMatch_vs_Anna_Roth.pdf".
QString modePdfFileName(ModePdfKind kind, const ModePdfNameFields& fields)
{
    QString name;
    switch (kind) {
    case ModePdfKind::championshipSimulation:
        name = QStringLiteral("Championship_") + fields.competitionCity + QLatin1Char('_')
            + underscored(fields.eventName);
        break;
    case ModePdfKind::txFinals:
        name = QStringLiteral("TXFinals_") + underscored(training::eventFullName(fields.event));
        break;
    case ModePdfKind::rankMe:
        name = QStringLiteral("RankMe_") + underscored(fields.difficultyLevel) + QLatin1Char('_')
            + underscored(fields.eventName);
        break;
    case ModePdfKind::shadowMatch:
        name = QStringLiteral("ShadowMatch_vs_") + underscored(fields.opponentName);
        break;
    case ModePdfKind::shadowFinals:
        name = QStringLiteral("ShadowFinals_vs_") + underscored(fields.opponentName);
        break;
    }
    return plainFileName(name + QStringLiteral(".pdf"));
}

QString shadowFinalsPdfFileName(const mode_records::ShadowFinalsResult& result)
{
    return modePdfFileName(
        ModePdfKind::shadowFinals, ModePdfNameFields { .opponentName = result.opponent.name });
}

pdf::SavedFile saveModeResultPdf(const QByteArray& pdf, const QString& fileName)
{
    return pdf::savePdfToDownloads(pdf, fileName);
}

// The share works on a file path, so the bytes go to the temporary folder first. A failed write, a
// standard exception from the share and a share without a value all come back as false, so the
// caller can't tell them apart.
bool shareModeResultPdf(const QByteArray& pdf, const QString& fileName, shell::SystemActions& actions)
{
    const QString folder = Paths::temporary();
    const QString path = QDir(folder).filePath(fileName);
    try {
        writeExportedFile(path, pdf);
    } catch (const ExportWriteError&) {
        return false;
    }
    try {
        return actions.share(path, fileName).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

void revealPdfInFinder(const QString& path, shell::SystemActions& actions)
{
    try {
        actions.revealFile(path);
    } catch (const std::exception&) {
        // The dialog closes whatever the reveal did.
    }
}

QString compactDateTime(const QString& iso)
{
    QDateTime at = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!at.isValid()) {
        at = QDateTime::fromString(iso, Qt::ISODate);
    }
    if (!at.isValid()) {
        return iso;
    }
    // A time given in UTC or with an offset is shown in the machine's zone: 23:30 UTC reads 00:30
    // of the next day one hour east of it.
    return at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString modePdfDate()
{
    // The documents are English whatever the machine's language: "07 Mar 2025", not "07 März 2025"
    // in a font that has no letters beyond Latin-1.
    return QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("dd MMM yyyy"));
}

// Lane picture. The paper tint is the one option passed to the face, so unlike the desktop there
// is no separate colour for the opponent.
std::optional<QByteArray> renderLaneTargetImage(
    const QList<training::Shot>& shots, training::EventType event, int side)
{
    const double zoom = shots.isEmpty() ? 1.0 : target::autoZoomFor(shots, event);
    const auto painter
        = target::targetFaceFor(event, shots, zoom, target::BasicFaceOptions { .paperTint = true });
    if (!painter) {
        return std::nullopt;
    }
    return paintedTargetPng(*painter, side);
}

// The replacement box has the picture's exact side, so a missing picture leaves its caption and
// its neighbour in place.
pdf::PdfElementPtr shadowImageCell(const std::optional<QByteArray>& image, const QString& caption, double side)
{
    const pdf::PdfTextStyle small { .font = pdf::PdfFont::helvetica, .size = 8 };
    pdf::PdfElementPtr picture = image ? pdf::pdfImage(*image, side, side)
                                  : pdf::pdfBox(pdf::pdfText(QStringLiteral("No data"), small, pdf::PdfTextAlign::center),
                                      pdf::PdfBoxStyle { .width = side, .height = side, .alignment = pdf::PdfAlignment::center() });
    return pdf::pdfColumn({ picture, pdf::pdfText(caption, small, pdf::PdfTextAlign::center) }, 2.0, false, 0.0);
}

QString oneDecimalText(double value)
{
    return std::isnan(value) ? QStringLiteral("NaN") : QString::number(value, 'f', 1);
}

pdf::PdfElementPtr shadowPdfFooter(const QString& date)
{
    return pdf::pdfColumn({ pdf::pdfRule(0.3, Qt::black, 6.0, 4.0),
        pdf::pdfText(QStringLiteral("Generated by Tarvex  ") + date, pdf::PdfTextStyle { .font = pdf::PdfFont::helvetica, .size = 8 },
            pdf::PdfTextAlign::center) });
}

// Pushes the footer to the bottom by filling the gap with a spacer. With about 595 points of
// landscape height, 80 of margins, 300 of parts and 20 of footer, the gap is 595 - 80 - 300 - 20 -
// 8 - 1 = 186. The 8 covers the two spacings in the outer column of three.
void addShadowPdfPage(pdf::PdfDocument& document, const QList<pdf::PdfElementPtr>& parts, const QString& date)
{
    const pdf::PdfPageFormat format = pdf::PdfPageFormat::a4().landscape();
    const pdf::PdfEdgeInsets margins = pdf::PdfEdgeInsets::all(40.0);
    const double width = format.width - margins.horizontal();
    constexpr double kSpacing = 4.0;
    const pdf::PdfElementPtr top = pdf::pdfColumn(parts, kSpacing);
    const pdf::PdfElementPtr foot = shadowPdfFooter(date);
    // A point to spare, so rounding never pushes the footer onto a page of its own.
    const double free = format.height - margins.vertical() - top->measure(document, width).height()
        - foot->measure(document, width).height() - 2 * kSpacing - 1.0;
    // Parts taller than the page make the gap negative, and the spacer then shrinks to zero; the
    // parts themselves are not scaled.
    pdf::addPdfPage(document, format, margins,
        pdf::pdfColumn({ top, pdf::pdfSpace(0, std::max(0.0, free)), foot }, kSpacing));
}

} // namespace tarvex::mode_records
