#include "reports/session/session_pdf_blocks.h"

#include <algorithm>

namespace tarvex::reports::session
{

namespace
{

const QColor kBlockDarkFill(0x37, 0x41, 0x51);
const QColor kBlockLightOnDark(0xD1, 0xD5, 0xDB);
const QColor kBlockMuted(0x6B, 0x72, 0x80);
const QColor kBlockFooterGrey(0x9C, 0xA3, 0xAF);
const QColor kBlockPanelFill(0xF9, 0xFA, 0xFB);
const QColor kBlockBorder(0xE5, 0xE7, 0xEB);

class PaintedBlock final : public PdfElement
{
public:
    PaintedBlock(QSizeF size, std::function<void(PdfCanvas&, const QRectF&)> draw)
        : m_size(size)
        , m_draw(std::move(draw))
    {
    }

    QSizeF measure(const PdfDocument& document, double maxWidth) const override
    {
        (void)document;
        return { std::min(m_size.width(), maxWidth), m_size.height() };
    }

    void paint(PdfCanvas& canvas, const QRectF& box) const override
    {
        m_draw(canvas, QRectF(box.topLeft(), QSizeF(std::min(m_size.width(), box.width()), m_size.height())));
    }

private:
    QSizeF m_size;
    std::function<void(PdfCanvas&, const QRectF&)> m_draw;
};

} // namespace

QString publisherAddress()
{
    return QStringLiteral("www.tarvex.app");
}

PdfTextStyle boldTextStyle(double size, const QColor& colour)
{
    return PdfTextStyle { PdfFont::helveticaBold, size, colour };
}

PdfTextStyle regularTextStyle(double size, const QColor& colour)
{
    return PdfTextStyle { PdfFont::helvetica, size, colour };
}

PdfTextStyle tracked(PdfTextStyle style, double letterSpacing)
{
    style.letterSpacing = letterSpacing;
    return style;
}

PdfElementPtr paintedBlock(QSizeF size, std::function<void(PdfCanvas&, const QRectF&)> draw)
{
    return std::make_shared<PaintedBlock>(size, std::move(draw));
}

double fixedPageHeight(double margin)
{
    return kA4Height - 2.0 * margin;
}

void addFixedPage(PdfDocument& document, double margin, const PdfElementPtr& body, const PdfElementPtr& footer)
{
    PdfPageFormat format = PdfPageFormat::a4();
    const PdfEdgeInsets margins = PdfEdgeInsets::all(margin);
    const double width = kA4Width - 2.0 * margin;
    if (!footer) {
        addPdfPage(document, format, margins, body);
        return;
    }
    const double used = body->measure(document, width).height() + footer->measure(document, width).height();
    // A hair less than the gap, so that rounding never pushes the footer past the margin.
    const double gap = std::max(0.0, fixedPageHeight(margin) - used - 0.5);
    addPdfPage(document, format, margins, pdfColumn({ body, pdfSpace(0.0, gap), footer }));
}

PdfElementPtr imageBox(const std::optional<QByteArray>& picture, double side)
{
    PdfBoxStyle style;
    style.border = kBlockBorder;
    style.borderWidth = 1.0;
    style.radius = 6.0;
    style.width = side;
    style.height = side;
    style.padding = PdfEdgeInsets::all(2.0);
    style.alignment = PdfAlignment::center();
    if (picture) {
        return pdfBox(pdfImage(*picture, side - 4.0, side - 4.0), style);
    }
    return pdfBox(pdfText(QStringLiteral("No target data"), regularTextStyle(8, QColor(0x9E, 0x9E, 0x9E))), style);
}

PdfElementPtr reportHeaderCard(const std::optional<QString>& coachName, const QString& dateTimeText,
    const QStringList& headerTexts, const std::optional<QByteArray>& logo, const QString& playerName,
    const QString& subtitle)
{
    QList<PdfRowItem> left;
    if (logo) {
        left.append({ pdfImage(*logo, 34, 34) });
        left.append({ pdfSpace(10, 0) });
    }
    left.append({ pdfColumn({ pdfText(QStringLiteral("TARVEX"), tracked(boldTextStyle(16, Qt::white), 1.0)),
        pdfText(subtitle, regularTextStyle(9, Qt::white)) }, 1.0, false) });
    QStringList shown;
    for (const QString& text : headerTexts) {
        if (!text.isEmpty()) {
            shown.append(text);
        }
    }
    QList<PdfElementPtr> right { pdfText(playerName.toUpper(), boldTextStyle(14, Qt::white), PdfTextAlign::right) };
    if (!shown.isEmpty()) {
        right.append(pdfText(shown.join(QStringLiteral("  |  ")), regularTextStyle(9, kBlockLightOnDark), PdfTextAlign::right));
    }
    if (coachName && !coachName->isEmpty()) {
        right.append(pdfText(QStringLiteral("Coach: ") + *coachName, regularTextStyle(7, kBlockLightOnDark), PdfTextAlign::right));
    }
    right.append(pdfText(dateTimeText, regularTextStyle(7, kBlockLightOnDark), PdfTextAlign::right));
    PdfBoxStyle style;
    style.background = kBlockDarkFill;
    style.radius = 8.0;
    style.padding = PdfEdgeInsets::symmetric(14, 12);
    style.expand = true;
    return pdfBox(pdfRow({ { pdfRow(left, 0.0) }, { pdfColumn(right, 2.0, true, 1.0), 1.0 } }, 10.0), style);
}

PdfElementPtr statBox(const QString& value, const QString& label)
{
    return pdfColumn({ pdfText(value, boldTextStyle(12, Qt::white), PdfTextAlign::center),
                         pdfText(label, regularTextStyle(7, kBlockLightOnDark), PdfTextAlign::center) },
        2.0, false, 0.0);
}

PdfElementPtr totalScoreCard(const QString& cornerText, const QString& mainText, const QString& secondaryText,
    const QList<std::pair<QString, QString>>& stats)
{
    QList<PdfRowItem> boxes;
    for (const auto& [value, label] : stats) {
        boxes.append({ statBox(value, label), 1.0 });
    }
    PdfBoxStyle style;
    style.background = kBlockDarkFill;
    style.radius = 8.0;
    style.padding = PdfEdgeInsets::symmetric(14, 12);
    style.expand = true;
    return pdfBox(pdfColumn({ pdfRow({ { pdfText(QStringLiteral("TOTAL SCORE"), tracked(boldTextStyle(9, kBlockLightOnDark), 1.0)), 1.0 },
                                  { pdfText(cornerText, regularTextStyle(9, kBlockLightOnDark), PdfTextAlign::right) } }),
                                pdfText(mainText, boldTextStyle(24, Qt::white)),
                                pdfText(secondaryText, regularTextStyle(9, kBlockLightOnDark)),
                                pdfRule(0.3, kBlockMuted, 4.0, 4.0), pdfRow(boxes, 4.0, -1.0) },
                      2.0),
        style);
}

PdfElementPtr sectionTitle(const QString& text)
{
    return pdfText(text.toUpper(), tracked(boldTextStyle(9, kBlockMuted), 0.8));
}

PdfElementPtr lightPanel(PdfElementPtr content)
{
    PdfBoxStyle style;
    style.background = kBlockPanelFill;
    style.border = kBlockBorder;
    style.borderWidth = 0.5;
    style.radius = 6.0;
    style.padding = PdfEdgeInsets::all(10);
    style.expand = true;
    return pdfBox(std::move(content), style);
}

PdfElementPtr metricLine(const QString& label, const QString& value)
{
    return pdfRow({ { pdfText(label, regularTextStyle(9)), 1.0 }, { pdfText(value, boldTextStyle(9), PdfTextAlign::right) } });
}

PdfElementPtr legendRow(const QList<std::pair<std::optional<QColor>, QString>>& items)
{
    QList<PdfRowItem> row;
    for (const auto& [colour, label] : items) {
        const std::optional<QColor> fill = colour;
        row.append({ paintedBlock(QSizeF(6, 6), [fill](PdfCanvas& canvas, const QRectF& box) {
            if (fill) {
                canvas.fillRect(box, *fill);
            }
        }) });
        row.append({ pdfText(label, regularTextStyle(7)) });
        row.append({ pdfSpace(8, 0) });
    }
    return pdfRow(row, 3.0);
}

PdfElementPtr reportFooterLine(const QString& dateText)
{
    return pdfColumn({ pdfRule(0.3, kBlockBorder, 0.0, 4.0),
        pdfRow({ { pdfText(QStringLiteral("Generated by Tarvex  ") + dateText, regularTextStyle(7, kBlockFooterGrey)), 1.0 },
            { pdfText(publisherAddress(), boldTextStyle(7), PdfTextAlign::right) } }) });
}

} // namespace tarvex::reports::session
