/*
 * Builds two elements out of text: a heading that enters itself in the PDF outline as it is
 * painted, and a paragraph that spreads its wrapped lines to both edges. The paragraph wraps its
 * text anew in both measure and paint, so the two agree on the line count only when given the same
 * width.
 */
#include "pdf/pdf_heading.h"

namespace tarvex::pdf
{

namespace
{

PdfTextStyle headingStyle(int level)
{
    PdfTextStyle style;
    style.font = PdfFont::helveticaBold;
    // Level 0 gets 20; every other level gets 13.
    style.size = level == 0 ? 20 : 13;
    return style;
}

class OutlinedHeading : public PdfElement
{
public:
    OutlinedHeading(QString text, int level)
        : m_text(std::move(text))
        , m_level(level)
        , m_body(pdfText(m_text, headingStyle(level)))
    {
    }

    QSizeF measure(const PdfDocument& document, double maxWidth) const override
    {
        return m_body->measure(document, maxWidth);
    }

    void paint(PdfCanvas& canvas, const QRectF& box) const override
    {
        // Done in paint because the heading's place on the page is known only here; each paint
        // adds an entry.
        canvas.addOutlineEntry(m_text, m_level, box.top());
        m_body->paint(canvas, box);
    }

private:
    // Declared before m_body, whose initialiser reads it after the text argument was moved from.
    QString m_text;
    int m_level;
    PdfElementPtr m_body;
};

class JustifiedParagraph : public PdfElement
{
public:
    JustifiedParagraph(QString text, PdfTextStyle style)
        : m_text(std::move(text))
        , m_style(std::move(style))
    {
    }

    QSizeF measure(const PdfDocument& document, double maxWidth) const override
    {
        const QStringList lines = wrapPdfText(document, m_text, m_style, maxWidth);
        return { maxWidth, lines.size() * PdfDocument::lineHeight(m_style) };
    }

    void paint(PdfCanvas& canvas, const QRectF& box) const override
    {
        const PdfDocument& document = canvas.document();
        const QStringList lines = wrapPdfText(document, m_text, m_style, box.width());
        const double height = PdfDocument::lineHeight(m_style);
        const double space = document.textWidth(QStringLiteral(" "), m_style);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QPointF at(box.left(), box.top() + i * height);
            const QStringList words = lines.at(i).split(u' ', Qt::SkipEmptyParts);
            // The last line keeps its natural spacing, and a line of one word has no gap to widen:
            // the division below would be by zero.
            if (i + 1 == lines.size() || words.size() < 2) {
                canvas.drawText(lines.at(i), m_style, at);
                continue;
            }
            double used = 0;
            for (const QString& word : words) {
                used += document.textWidth(word, m_style);
            }
            // Width 200 with three words taking 170 leaves 30 for two gaps, 15 each; a plain space
            // is the least gap, even when the words overfill the line.
            const double gap = std::max(space, (box.width() - used) / double(words.size() - 1));
            double x = box.left();
            for (const QString& word : words) {
                canvas.drawText(word, m_style, QPointF(x, at.y()));
                x += document.textWidth(word, m_style) + gap;
            }
        }
    }

private:
    QString m_text;
    PdfTextStyle m_style;
};

} // namespace

PdfElementPtr pdfHeading(const QString& text, int level)
{
    return std::make_shared<OutlinedHeading>(text, level);
}

PdfElementPtr pdfJustifiedText(const QString& text, const PdfTextStyle& style)
{
    return std::make_shared<JustifiedParagraph>(text, style);
}

} // namespace tarvex::pdf
