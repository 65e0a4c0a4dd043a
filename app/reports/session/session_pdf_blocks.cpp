/*
 * Builds the reusable pieces of a session report page, from text styles up to whole cards, and
 * places a finished body and footer on an A4 page. The functions put elements together and return
 * them without painting, so a block has to hold whatever its later drawing needs. Cards and panels
 * share the colours below and the two text style helpers, and addFixedPage is where a body and a
 * footer line meet. Nothing is remembered from one call to the next.
 */
#include "reports/session/session_pdf_blocks.h"

#include <algorithm>

namespace tarvex::reports::session
{

namespace
{

const QColor kBlockDarkFill(0x37, 0x41, 0x51);
const QColor kBlockLightOnDark(0xD1, 0xD5, 0xDB);
const QColor kBlockMuted(0x6B, 0x72, 0x80);
// The footer's grey reads on the page (the lighter #9CA3AF measured 2.5 : 1).
const QColor kBlockFooterGrey(0x6B, 0x72, 0x80);
const QColor kBlockPanelFill(0xF9, 0xFA, 0xFB);
const QColor kBlockBorder(0xE5, 0xE7, 0xEB);

// Adapts a plain drawing function to the element interface. The function is kept until the page is
// painted, so whatever it captures must live that long, and it must not be empty: calling an empty
// std::function throws.
class PaintedBlock final : public pdf::PdfElement
{
public:
    PaintedBlock(QSizeF size, std::function<void(pdf::PdfCanvas&, const QRectF&)> draw)
        : m_size(size)
        , m_draw(std::move(draw))
    {
    }

    QSizeF measure(const pdf::PdfDocument& document, double maxWidth) const override
    {
        (void)document;
        // A narrow place cuts the width but not the height: a block of 100 x 20 offered 60 reports
        // 60 x 20. paint applies the same limit, so the space reserved and the area drawn agree.
        return { std::min(m_size.width(), maxWidth), m_size.height() };
    }

    void paint(pdf::PdfCanvas& canvas, const QRectF& box) const override
    {
        // The box may be larger than the block, so the function gets a rectangle of the block's
        // own size at the box's top left corner.
        m_draw(canvas, QRectF(box.topLeft(), QSizeF(std::min(m_size.width(), box.width()), m_size.height())));
    }

private:
    QSizeF m_size;
    std::function<void(pdf::PdfCanvas&, const QRectF&)> m_draw;
};

} // namespace

pdf::PdfTextStyle boldTextStyle(double size, const QColor& colour)
{
    return pdf::PdfTextStyle { pdf::PdfFont::helveticaBold, size, colour };
}

pdf::PdfTextStyle regularTextStyle(double size, const QColor& colour)
{
    return pdf::PdfTextStyle { pdf::PdfFont::helvetica, size, colour };
}

pdf::PdfTextStyle tracked(pdf::PdfTextStyle style, double letterSpacing)
{
    // The style came in by value, so the spacing changes this copy and the caller's style stays as
    // it was.
    style.letterSpacing = letterSpacing;
    return style;
}

pdf::PdfElementPtr paintedBlock(QSizeF size, std::function<void(pdf::PdfCanvas&, const QRectF&)> draw)
{
    return std::make_shared<PaintedBlock>(size, std::move(draw));
}

double fixedPageHeight(double margin)
{
    // The margin counts twice, top and bottom: a margin of 40 leaves 841.89 - 80 = 761.89 points.
    return kA4Height - 2.0 * margin;
}

// The footer reaches the foot of the page through a spacer as tall as the room left over, which is
// why both parts are measured before the page is added. The body must not be null, while a null
// footer simply leaves the body alone on the page.
void addFixedPage(pdf::PdfDocument& document, double margin, const pdf::PdfElementPtr& body, const pdf::PdfElementPtr& footer)
{
    pdf::PdfPageFormat format = pdf::PdfPageFormat::a4();
    const pdf::PdfEdgeInsets margins = pdf::PdfEdgeInsets::all(margin);
    const double width = kA4Width - 2.0 * margin;
    if (!footer) {
        pdf::addPdfPage(document, format, margins, body);
        return;
    }
    // Text may wrap, so heights are taken at the width between the margins; measuring at another
    // width could give a wrong gap.
    const double used = body->measure(document, width).height() + footer->measure(document, width).height();
    // A hair less than the gap, so that rounding never pushes the footer past the margin.
    const double gap = std::max(0.0, fixedPageHeight(margin) - used - 0.5);
    pdf::addPdfPage(document, format, margins, pdf::pdfColumn({ body, pdf::pdfSpace(0.0, gap), footer }));
}

pdf::PdfElementPtr imageBox(const std::optional<QByteArray>& picture, double side)
{
    pdf::PdfBoxStyle style;
    style.border = kBlockBorder;
    style.borderWidth = 1.0;
    style.radius = 6.0;
    style.width = side;
    style.height = side;
    style.padding = pdf::PdfEdgeInsets::all(2.0);
    style.alignment = pdf::PdfAlignment::center();
    if (picture) {
        // The padding takes 2 points on each side, so a box of 100 leaves 96 for the picture. The
        // test is for a missing value: an array that is present but empty still goes to pdfImage.
        return pdf::pdfBox(pdf::pdfImage(*picture, side - 4.0, side - 4.0), style);
    }
    return pdf::pdfBox(
        pdf::pdfText(QStringLiteral("No target data"), regularTextStyle(8, kBlockMuted)), style);
}

pdf::PdfElementPtr reportHeaderCard(const std::optional<QString>& coachName, const QString& dateTimeText,
    const QStringList& headerTexts, const std::optional<QByteArray>& logo, const QString& playerName,
    const QString& subtitle)
{
    QList<pdf::PdfRowItem> left;
    // The spacer belongs to the logo, so without a logo the name starts at the left edge of the
    // row.
    if (logo) {
        left.append({ pdf::pdfImage(*logo, 34, 34) });
        left.append({ pdf::pdfSpace(10, 0) });
    }
    left.append({ pdf::pdfColumn({ pdf::pdfText(QStringLiteral("TARVEX"), tracked(boldTextStyle(16, Qt::white), 1.0)),
        pdf::pdfText(subtitle, regularTextStyle(9, Qt::white)) }, 1.0, false) });
    // Empty texts are dropped before joining, otherwise a separator would stand beside nothing:
    // "A", "" and "B" give "A  |  B". With no text left the line is omitted.
    QStringList shown;
    for (const QString& text : headerTexts) {
        if (!text.isEmpty()) {
            shown.append(text);
        }
    }
    QList<pdf::PdfElementPtr> right { pdf::pdfText(playerName.toUpper(), boldTextStyle(14, Qt::white), pdf::PdfTextAlign::right) };
    if (!shown.isEmpty()) {
        right.append(pdf::pdfText(shown.join(QStringLiteral("  |  ")), regularTextStyle(9, kBlockLightOnDark), pdf::PdfTextAlign::right));
    }
    if (coachName && !coachName->isEmpty()) {
        right.append(pdf::pdfText(QStringLiteral("Coach: ") + *coachName, regularTextStyle(7, kBlockLightOnDark), pdf::PdfTextAlign::right));
    }
    right.append(pdf::pdfText(dateTimeText, regularTextStyle(7, kBlockLightOnDark), pdf::PdfTextAlign::right));
    pdf::PdfBoxStyle style;
    style.background = kBlockDarkFill;
    style.radius = 8.0;
    style.padding = pdf::PdfEdgeInsets::symmetric(14, 12);
    style.expand = true;
    return pdf::pdfBox(pdf::pdfRow({ { pdf::pdfRow(left, 0.0) }, { pdf::pdfColumn(right, 2.0, true, 1.0), 1.0 } }, 10.0), style);
}

pdf::PdfElementPtr statBox(const QString& value, const QString& label)
{
    return pdf::pdfColumn({ pdf::pdfText(value, boldTextStyle(12, Qt::white), pdf::PdfTextAlign::center),
                         pdf::pdfText(label, regularTextStyle(7, kBlockLightOnDark), pdf::PdfTextAlign::center) },
        2.0, false, 0.0);
}

pdf::PdfElementPtr totalScoreCard(const QString& cornerText, const QString& mainText, const QString& secondaryText,
    const QList<std::pair<QString, QString>>& stats)
{
    QList<pdf::PdfRowItem> boxes;
    // Each pair holds the value first and the label second, as statBox expects. metricLine takes
    // them the other way round, and since both are strings the compiler will not notice a swap.
    for (const auto& [value, label] : stats) {
        boxes.append({ statBox(value, label), 1.0 });
    }
    pdf::PdfBoxStyle style;
    style.background = kBlockDarkFill;
    style.radius = 8.0;
    style.padding = pdf::PdfEdgeInsets::symmetric(14, 12);
    style.expand = true;
    return pdf::pdfBox(pdf::pdfColumn({ pdf::pdfRow({ { pdf::pdfText(QStringLiteral("TOTAL SCORE"), tracked(boldTextStyle(9, kBlockLightOnDark), 1.0)), 1.0 },
                                  { pdf::pdfText(cornerText, regularTextStyle(9, kBlockLightOnDark), pdf::PdfTextAlign::right) } }),
                                pdf::pdfText(mainText, boldTextStyle(24, Qt::white)),
                                pdf::pdfText(secondaryText, regularTextStyle(9, kBlockLightOnDark)),
                                pdf::pdfRule(0.3, kBlockMuted, 4.0, 4.0), pdf::pdfRow(boxes, 4.0, -1.0) },
                      2.0),
        style);
}

pdf::PdfElementPtr sectionTitle(const QString& text)
{
    return pdf::pdfText(text.toUpper(), tracked(boldTextStyle(9, kBlockMuted), 0.8));
}

pdf::PdfElementPtr lightPanel(pdf::PdfElementPtr content)
{
    pdf::PdfBoxStyle style;
    style.background = kBlockPanelFill;
    style.border = kBlockBorder;
    style.borderWidth = 0.5;
    style.radius = 6.0;
    style.padding = pdf::PdfEdgeInsets::all(10);
    style.expand = true;
    return pdf::pdfBox(std::move(content), style);
}

pdf::PdfElementPtr metricLine(const QString& label, const QString& value)
{
    return pdf::pdfRow({ { pdf::pdfText(label, regularTextStyle(9)), 1.0 }, { pdf::pdfText(value, boldTextStyle(9), pdf::PdfTextAlign::right) } });
}

pdf::PdfElementPtr legendRow(const QList<std::pair<std::optional<QColor>, QString>>& items)
{
    QList<pdf::PdfRowItem> row;
    for (const auto& [colour, label] : items) {
        // The lambda runs when the page is painted, after this function has returned, so it holds
        // its own copy of the colour and no reference into items.
        const std::optional<QColor> fill = colour;
        row.append({ paintedBlock(QSizeF(6, 6), [fill](pdf::PdfCanvas& canvas, const QRectF& box) {
            // An entry without a colour draws nothing but still takes its 6 x 6 place, so its
            // label keeps the same distance as the others.
            if (fill) {
                canvas.fillRect(box, *fill);
            }
        }) });
        row.append({ pdf::pdfText(label, regularTextStyle(7)) });
        row.append({ pdf::pdfSpace(8, 0) });
    }
    return pdf::pdfRow(row, 3.0);
}

// Gives just the line with its rule above; its position at the foot of the page comes from passing
// it to addFixedPage as the footer.
pdf::PdfElementPtr reportFooterLine(const QString& dateText)
{
    return pdf::pdfColumn({ pdf::pdfRule(0.3, kBlockBorder, 0.0, 4.0),
        pdf::pdfRow({ { pdf::pdfText(QStringLiteral("Generated by Tarvex  ") + dateText, regularTextStyle(7, kBlockFooterGrey)), 1.0 },
            { pdf::pdfText(publisherAddress(), boldTextStyle(7), pdf::PdfTextAlign::right) } }) });
}

} // namespace tarvex::reports::session
