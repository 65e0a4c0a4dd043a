/*
 * Lays out the result of a practice as one A4 page and returns it as PDF bytes. The builder stacks
 * title, names, time, picture and figures in a column and hands it, with the foot line, to a page
 * element that keeps the foot at the bottom of its box. The height it works with comes from the
 * same margins that place the page, so the two must change together. The function for the shooter
 * name stands apart and only makes a plain lower-case text.
 */
#include "reports/practice_snapshot_pdf.h"

#include "pdf/pdf_document.h"
#include "pdf/pdf_pages.h"

#include <QLocale>
#include <QRegularExpression>

namespace tarvex::reports
{

namespace
{

const QColor kSnapshotGrey { 0x75, 0x75, 0x75 };
const QColor kSnapshotBorder { 0xD0, 0xD0, 0xD0 };
constexpr double kSnapshotMargin = 36.0;

// The column on top and the foot line pinned to the bottom of the box.
class SnapshotPageElement : public pdf::PdfElement
{
public:
    SnapshotPageElement(pdf::PdfElementPtr top, pdf::PdfElementPtr foot, double height)
        : m_top(std::move(top))
        , m_foot(std::move(foot))
        , m_height(height)
    {
    }

    // Asks for the full given height even when the content is shorter, which leaves the gap above
    // the foot line. Taller content makes the element grow, so the foot moves down instead of
    // covering the column.
    QSizeF measure(const pdf::PdfDocument& document, double maxWidth) const override
    {
        const double content
            = m_top->measure(document, maxWidth).height() + m_foot->measure(document, maxWidth).height();
        return { maxWidth, std::max(m_height, content) };
    }

    // Both parts are measured again at the box's width; the foot's top is its own height above the
    // box's bottom, so a foot of 12 in a box ending at 800 starts at 788.
    void paint(pdf::PdfCanvas& canvas, const QRectF& box) const override
    {
        const QSizeF top = m_top->measure(canvas.document(), box.width());
        m_top->paint(canvas, QRectF(box.topLeft(), QSizeF(box.width(), top.height())));
        const QSizeF foot = m_foot->measure(canvas.document(), box.width());
        m_foot->paint(canvas,
            QRectF(QPointF(box.left(), box.bottom() - foot.height()), QSizeF(box.width(), foot.height())));
    }

private:
    pdf::PdfElementPtr m_top;
    pdf::PdfElementPtr m_foot;
    double m_height;
};

pdf::PdfElementPtr snapshotFigure(const QString& value, const QString& label)
{
    return pdf::pdfColumn({ pdf::pdfText(value, { pdf::PdfFont::helveticaBold, 18 }, pdf::PdfTextAlign::center),
                         pdf::pdfText(label, { pdf::PdfFont::helvetica, 10, kSnapshotGrey }, pdf::PdfTextAlign::center) },
        2, true);
}

} // namespace

pdf::PdfElementPtr buildPracticeSnapshot(const PracticeSnapshotValues& values, double contentHeight)
{
    // The fixed English locale keeps month names independent of the machine's language, as in "5
    // Mar 2026 · 2:07 PM".
    const QString when
        = QLocale(QLocale::English).toString(values.builtAt, QStringLiteral("d MMM yyyy \u00B7 h:mm AP"));
    const pdf::PdfElementPtr stats = pdf::pdfBox(
        pdf::pdfRow(
            { { snapshotFigure(QString::number(values.shots), QStringLiteral("Shots")), 1 },
                { snapshotFigure(QString::number(values.total, 'f', 1), QStringLiteral("Total")), 1 },
                { snapshotFigure(QString::number(values.bestSeries, 'f', 1), QStringLiteral("Best series")),
                    1 },
                { snapshotFigure(QString::number(values.innerTens), QStringLiteral("Inner 10s")), 1 } },
            0, 0, pdf::PdfMainAxis::spaceEvenly),
        { std::nullopt, kSnapshotBorder, 0.75, 6, pdf::PdfEdgeInsets::all(12), std::nullopt, std::nullopt, 0,
            true });
    QList<pdf::PdfElementPtr> top {
        pdf::pdfText(QStringLiteral("Practice Snapshot"), { pdf::PdfFont::helveticaBold, 22 }),
        pdf::pdfSpace(0, 4),
        pdf::pdfText(values.shooterName, { pdf::PdfFont::helvetica, 16 }),
        pdf::pdfText(
            values.eventName.isEmpty() ? QStringLiteral(" ") : values.eventName, { pdf::PdfFont::helvetica, 12 }),
        pdf::pdfText(when, { pdf::PdfFont::helvetica, 11, kSnapshotGrey }),
        pdf::pdfSpace(0, 18),
    };
    if (!values.image.isEmpty()) {
        top.append(pdf::pdfColumn({ pdf::pdfImage(values.image, 380, 380) }, 0, false, 0));
    } else {
        // Takes the same 380 by 380 points as the picture, so the figures below stay in place
        // without one.
        top.append(pdf::pdfSpace(380, 380));
    }
    top.append(pdf::pdfSpace(0, 18));
    top.append(stats);
    const pdf::PdfElementPtr foot = pdf::pdfText(QStringLiteral("Practice \u2014 not an official session."),
        { pdf::PdfFont::helvetica, 10, kSnapshotGrey }, pdf::PdfTextAlign::center);
    return std::make_shared<SnapshotPageElement>(pdf::pdfColumn(top), foot, contentHeight);
}

QByteArray practiceSnapshotPdf(const PracticeSnapshotValues& values)
{
    const pdf::PdfPageFormat format = pdf::PdfPageFormat::a4();
    const pdf::PdfEdgeInsets margins = pdf::PdfEdgeInsets::all(kSnapshotMargin);
    pdf::PdfDocument document;
    // With 36 points on every side the content height is the page height less 72, which puts the
    // foot line on the bottom margin.
    pdf::addPdfPage(document, format, margins, buildPracticeSnapshot(values, format.height - margins.vertical()));
    return document.save();
}

// Lower case comes first because the pattern knows only small letters. "Tom O'Quill 2!" becomes
// "tom_o_quill_2_" and then "tom_o_quill_2". A name with no a-z letter or digit ends up empty,
// which callers must expect.
QString practiceSnapshotSlug(const QString& shooterName)
{
    static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
    QString slug = shooterName.toLower();
    slug.replace(others, QStringLiteral("_"));
    while (slug.startsWith(QLatin1Char('_'))) {
        slug.remove(0, 1);
    }
    while (slug.endsWith(QLatin1Char('_'))) {
        slug.chop(1);
    }
    return slug;
}

} // namespace tarvex::reports
