/*
 * Lays out a tree of elements and paints it on a PDF canvas. A parent asks each child for its size
 * at a given width through measure(), then gives it a box in paint(), where the child works out
 * its layout again from the box's width. Both steps must therefore agree for the same width, which
 * is why sizes come from shared helpers. split() divides content at a height limit, and columns
 * are the elements here that support it. The functions at the end build the elements and return
 * shared pointers, so several parents can hold one element.
 */
#include "pdf/pdf_elements.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarvex::pdf
{

// The default for elements that cannot be divided: no value means the element has to move as a
// whole.
std::optional<PdfElement::Split> PdfElement::split(const PdfDocument&, double, double) const
{
    return std::nullopt;
}

// Fills lines greedily, word by word, treating each line break as the start of a new paragraph. An
// empty paragraph still gives one empty line, so "a", two breaks and "b" make three lines and an
// empty text makes one.
QStringList wrapPdfText(
    const PdfDocument& document, const QString& text, const PdfTextStyle& style, double width)
{
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        // Blanks that open a paragraph are the text's own (a gap after the text beside it, an
        // indent): they stay at the start of its first line.
        qsizetype indent = 0;
        while (indent < paragraph.size() && paragraph.at(indent) == QLatin1Char(' ')) {
            ++indent;
        }
        // Repeated blanks yield empty words, which put the blanks back when joined: "a", "" and
        // "b" become "a" and "b" with two blanks between. Where the line breaks there, they are
        // dropped.
        const QStringList words = paragraph.mid(indent).split(QLatin1Char(' '));
        QString line;
        bool first = true;
        for (const QString& word : words) {
            QString candidate;
            if (first) {
                candidate = QString(indent, QLatin1Char(' ')) + word;
            } else {
                candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            }
            // The first word, or one on an empty line, is taken without measuring; if it is too
            // wide, the loop below cuts it.
            if (first || line.isEmpty() || document.textWidth(candidate, style) <= width) {
                line = candidate;
            } else {
                lines.append(line);
                line = word;
            }
            first = false;
            // A word wider than the line is cut where it reaches the edge.
            while (line.size() > 1 && document.textWidth(line, style) > width) {
                // Searches back from the end for the longest piece that fits. At least one
                // character is taken even if it is too wide, so the loop always moves on. Where
                // four equal characters fit, "abcdefghij" becomes "abcd", "efgh" and "ij", and the
                // next word may join "ij".
                qsizetype fit = line.size() - 1;
                while (fit > 1 && document.textWidth(line.left(fit), style) > width) {
                    --fit;
                }
                lines.append(line.left(fit));
                line = line.mid(fit);
            }
        }
        lines.append(line);
    }
    return lines;
}

namespace
{

// Text wrapped to the width it is given. The style and text do not change after construction, so
// the cached layout depends on the document and the width alone.
class PdfTextElement : public PdfElement
{
public:
    PdfTextElement(QString text, PdfTextStyle style, PdfTextAlign align, int maxLines)
        : m_text(std::move(text))
        , m_style(std::move(style))
        , m_align(align)
        , m_maxLines(maxLines)
    {
    }

    // Reports the widest line and not maxWidth, which leaves a parent room to align the text. The
    // cap matters because lines() lets a line run over by a hundredth of a point.
    QSizeF measure(const PdfDocument& document, double maxWidth) const override
    {
        const Laid& laid = lines(document, maxWidth);
        double width = 0.0;
        for (const double line : laid.widths) {
            width = std::max(width, line);
        }
        return { std::min(width, maxWidth), laid.lines.size() * PdfDocument::lineHeight(m_style) };
    }

    // Aligns each line on its own within the box. All lines are painted, even if they go past the
    // box's bottom.
    void paint(PdfCanvas& canvas, const QRectF& box) const override
    {
        double y = box.top();
        const Laid& laid = lines(canvas.document(), box.width());
        for (qsizetype i = 0; i < laid.lines.size(); ++i) {
            const QString& line = laid.lines[i];
            const double width = laid.widths[i];
            double x = box.left();
            if (m_align == PdfTextAlign::center) {
                x += (box.width() - width) / 2.0;
            } else if (m_align == PdfTextAlign::right) {
                x += box.width() - width;
            }
            canvas.drawText(line, m_style, { x, y });
            y += PdfDocument::lineHeight(m_style);
        }
    }

private:
    // One finished layout: lines and widths run in parallel, and paint() reads both at the same
    // index. The starting width of -1 matches no real width.
    struct Laid {
        double width = -1.0;
        QStringList lines;
        QList<double> widths;
    };

    // The lines at the width and the width of each. A page is measured and painted at the same widths
    // again and again (a table's rows, a block pinned to the foot), so the last answer is kept; a text
    // on one line that fits whole is that line, without wrapping.
    const Laid& lines(const PdfDocument& document, double width) const
    {
        // Exact comparison is enough, since repeated calls pass the same value and a miss merely
        // costs another layout. The result refers to m_laid, which a call with another width
        // overwrites.
        if (m_laid.width == width && m_laidBy == &document) {
            return m_laid;
        }
        if (m_laidBy != &document) {
            // The unwrapped width depends on the document but not on the line width, so it
            // survives a change of width and is dropped here only.
            m_natural.reset();
        }
        m_laidBy = &document;
        m_laid = Laid { width, {}, {} };
        // A little slack, because parents often paint a text in a box of exactly its measured
        // width. A text 57.3 wide must still fit on one line there, and rounding in the box
        // arithmetic could otherwise wrap it.
        const double limit = width + 0.01;
        // (Wrapping drops leading blanks, so such a text takes the long way.)
        if (!m_text.contains(QLatin1Char('\n')) && !m_text.startsWith(QLatin1Char(' '))) {
            if (!m_natural) {
                m_natural = document.textWidth(m_text, m_style);
            }
            // A single character or an empty text cannot be wrapped further. Empty text thus keeps
            // one line and its height.
            if (*m_natural <= limit || m_text.size() <= 1) {
                m_laid.lines = QStringList { m_text };
                m_laid.widths = QList<double> { *m_natural };
                return m_laid;
            }
        }
        QStringList all = wrapPdfText(document, m_text, m_style, limit);
        // Zero or less means no limit. Surplus lines are dropped without a mark, and measure()
        // then counts the remaining lines.
        if (m_maxLines > 0 && all.size() > m_maxLines) {
            all = all.mid(0, m_maxLines);
        }
        for (const QString& line : std::as_const(all)) {
            m_laid.widths.append(document.textWidth(line, m_style));
        }
        m_laid.lines = std::move(all);
        return m_laid;
    }

    QString m_text;
    PdfTextStyle m_style;
    PdfTextAlign m_align;
    int m_maxLines;
    // Changed from const methods and not locked, so one element must not be measured or painted
    // from two threads at once.
    mutable Laid m_laid;
    mutable const PdfDocument* m_laidBy = nullptr;
    mutable std::optional<double> m_natural;
};

// Maps an alignment from -1 to 1 onto free space: with 30 points free, -1 gives 0, 0 gives 15 and
// 1 gives 30. Negative space counts as 0, so a child that is too large starts at the leading edge.
double placeAlong(double alignment, double free)
{
    return (alignment + 1.0) / 2.0 * std::max(0.0, free);
}

// Children stacked from top to bottom with equal spacing, either stretched to the full width or
// placed across it by m_cross.
class PdfColumnElement : public PdfElement
{
public:
    PdfColumnElement(QList<PdfElementPtr> children, double spacing, bool stretch, double crossAlignment)
        : m_children(std::move(children))
        , m_spacing(spacing)
        , m_stretch(stretch)
        , m_cross(crossAlignment)
    {
    }

    QSizeF measure(const PdfDocument& document, double maxWidth) const override
    {
        double width = 0.0;
        double height = 0.0;
        for (const PdfElementPtr& child : m_children) {
            const QSizeF size = child->measure(document, maxWidth);
            width = std::max(width, size.width());
            height += size.height();
        }
        // Spacing lies between children only: three children at 4 add 8. The lower limit keeps an
        // empty column from getting a negative height.
        height += m_spacing * std::max<qsizetype>(0, m_children.size() - 1);
        return { m_stretch ? maxWidth : width, height };
    }

    void paint(PdfCanvas& canvas, const QRectF& box) const override
    {
        double y = box.top();
        for (const PdfElementPtr& child : m_children) {
            // Heights come from the children and not from the box, so a column in a box that is
            // too low runs past its bottom.
            const QSizeF size = child->measure(canvas.document(), box.width());
            const double width = m_stretch ? box.width() : size.width();
            const double x = box.left() + (m_stretch ? 0.0 : placeAlong(m_cross, box.width() - width));
            child->paint(canvas, QRectF(x, y, width, size.height()));
            y += size.height() + m_spacing;
        }
    }

    // Takes children while they fit, then divides at the first that does not. No value means that
    // not even a part fits; a null rest means that everything did. With heights of 30, spacing 10
    // and a limit of 75, two children use 70 and the third goes to the rest.
    std::optional<Split> split(const PdfDocument& document, double width, double height) const override
    {
        QList<PdfElementPtr> head;
        double used = 0.0;
        for (qsizetype i = 0; i < m_children.size(); ++i) {
            // No gap before the first child, so each half starts flush at its top.
            const double gap = head.isEmpty() ? 0.0 : m_spacing;
            const QSizeF size = m_children[i]->measure(document, width);
            if (used + gap + size.height() <= height) {
                head.append(m_children[i]);
                used += gap + size.height();
                continue;
            }
            QList<PdfElementPtr> rest = m_children.mid(i + 1);
            // The child may be divisible itself, as a nested column is. It gets what remains after
            // the gap, which can be negative.
            if (const auto parts = m_children[i]->split(document, width, height - used - gap)) {
                if (parts->head) {
                    head.append(parts->head);
                }
                // Put in front of the later children, so the reading order is kept across the
                // break.
                rest.prepend(parts->rest);
            } else {
                rest.prepend(m_children[i]);
            }
            // An empty head would make no progress; the caller learns instead that nothing fits at
            // this height.
            if (head.isEmpty()) {
                return std::nullopt;
            }
            return Split { pdfColumn(head, m_spacing, m_stretch, m_cross),
                pdfColumn(rest, m_spacing, m_stretch, m_cross) };
        }
        return Split { pdfColumn(head, m_spacing, m_stretch, m_cross), nullptr };
    }

private:
    QList<PdfElementPtr> m_children;
    double m_spacing;
    bool m_stretch;
    double m_cross;
};

// Children side by side. Items with a flex above 0 share the width left by the others, and m_main
// decides what happens to space that is still free.
class PdfRowElement : public PdfElement
{
public:
    PdfRowElement(QList<PdfRowItem> items, double spacing, double crossAlignment, PdfMainAxis mainAxis)
        : m_items(std::move(items))
        , m_spacing(spacing)
        , m_cross(crossAlignment)
        , m_main(mainAxis)
    {
    }

    QSizeF measure(const PdfDocument& document, double maxWidth) const override
    {
        const QList<QSizeF> sizes = childSizes(document, maxWidth);
        double width = 0.0;
        double height = 0.0;
        bool flexible = m_main != PdfMainAxis::start;
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            width += sizes[i].width();
            height = std::max(height, sizes[i].height());
            flexible = flexible || m_items[i].flex > 0.0;
        }
        width += m_spacing * std::max<qsizetype>(0, m_items.size() - 1);
        // A row that hands out free space has to claim the full width to have any; one packed at
        // the start takes just what its items need.
        return { flexible ? maxWidth : std::min(width, maxWidth), height };
    }

    void paint(PdfCanvas& canvas, const QRectF& box) const override
    {
        const QList<QSizeF> sizes = childSizes(canvas.document(), box.width());
        double used = m_spacing * std::max<qsizetype>(0, m_items.size() - 1);
        for (const QSizeF& size : sizes) {
            used += size.width();
        }
        // Flexible items have already used up the free width, so the spreading below has an effect
        // only without them. An overfull row gets 0 and keeps its normal gaps.
        const double free = std::max(0.0, box.width() - used);
        double gap = m_spacing;
        double x = box.left();
        // Three items of 40 with spacing 10 in a box of 200 use 140 and leave 60. Space between
        // adds 30 to each gap, so they start at 0, 80 and 160. Space evenly has four shares of 15,
        // so they start at 15, 80 and 145. A single item has no gap to widen, and the check avoids
        // dividing by zero.
        if (m_main == PdfMainAxis::spaceBetween && sizes.size() > 1) {
            gap += free / static_cast<double>(sizes.size() - 1);
        } else if (m_main == PdfMainAxis::spaceEvenly) {
            const double share = free / static_cast<double>(sizes.size() + 1);
            gap += share;
            x += share;
        }
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            const double y = box.top() + placeAlong(m_cross, box.height() - sizes[i].height());
            m_items[i].element->paint(canvas, QRectF(x, y, sizes[i].width(), sizes[i].height()));
            x += sizes[i].width() + gap;
        }
    }

private:
    // Works in two passes because flexible widths are known only after the fixed items are
    // measured. At width 250 with spacing 10, one fixed item of 50 and flexes of 1 and 2, 180 is
    // left and is divided into 60 and 120.
    QList<QSizeF> childSizes(const PdfDocument& document, double maxWidth) const
    {
        QList<QSizeF> sizes(m_items.size());
        double fixed = m_spacing * std::max<qsizetype>(0, m_items.size() - 1);
        double shares = 0.0;
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            if (m_items[i].flex > 0.0) {
                shares += m_items[i].flex;
            } else {
                // Items are served in order, each offered what the earlier ones left, down to 0.
                sizes[i] = m_items[i].element->measure(document, std::max(0.0, maxWidth - fixed));
                fixed += sizes[i].width();
            }
        }
        const double free = std::max(0.0, maxWidth - fixed);
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            if (m_items[i].flex > 0.0) {
                const double width = free * m_items[i].flex / shares;
                // A flexible item keeps its whole share even if its content is narrower; only the
                // height is taken from the child.
                sizes[i] = { width, m_items[i].element->measure(document, width).height() };
            }
        }
        return sizes;
    }

    QList<PdfRowItem> m_items;
    double m_spacing;
    double m_cross;
    PdfMainAxis m_main;
};

// Padding, background, border, fixed sizes and alignment around an optional child. It keeps the
// default split(), so a column inside a box is not divided.
class PdfBoxElement : public PdfElement
{
public:
    PdfBoxElement(PdfElementPtr child, PdfBoxStyle style)
        : m_child(std::move(child))
        , m_style(std::move(style))
    {
    }

    // A fixed width comes before expand, and expand before fitting the child. A child of 80 x 20
    // with padding 5 on each side and a minimum height of 40 gives 90 x 40. A fixed height
    // overrides the minimum.
    QSizeF measure(const PdfDocument& document, double maxWidth) const override
    {
        const double outer = m_style.width.value_or(maxWidth);
        const QSizeF inner = m_child
            ? m_child->measure(document, std::max(0.0, outer - m_style.padding.horizontal()))
            : QSizeF();
        const double width = m_style.width ? *m_style.width
            : m_style.expand               ? maxWidth
                                           : std::min(maxWidth, inner.width() + m_style.padding.horizontal());
        const double height = m_style.height.value_or(
            std::max(m_style.minHeight, inner.height() + m_style.padding.vertical()));
        return { width, height };
    }

    void paint(PdfCanvas& canvas, const QRectF& given) const override
    {
        // A box of fixed size keeps it inside a larger space.
        const QRectF box(given.topLeft(),
            QSizeF(m_style.width ? std::min(*m_style.width, given.width()) : given.width(),
                m_style.height ? std::min(*m_style.height, given.height()) : given.height()));
        if (m_style.background) {
            canvas.fillRect(box, *m_style.background, m_style.radius);
        }
        // Painted after the background, which would otherwise cover the inner half of the line.
        if (m_style.border) {
            canvas.strokeRect(box, *m_style.border, m_style.borderWidth, m_style.radius);
        }
        if (!m_child) {
            return;
        }
        const QRectF inner = box.adjusted(
            m_style.padding.left, m_style.padding.top, -m_style.padding.right, -m_style.padding.bottom);
        // Measured again at the space really given, which may be narrower than in measure() when
        // the box was limited.
        const QSizeF size = m_child->measure(canvas.document(), inner.width());
        const double x = inner.left() + placeAlong(m_style.alignment.x, inner.width() - size.width());
        const double y = inner.top() + placeAlong(m_style.alignment.y, inner.height() - size.height());
        // The width is held within the padding, while the height is the child's own and may go
        // beyond it.
        m_child->paint(canvas, QRectF(x, y, std::min(size.width(), inner.width()), size.height()));
    }

private:
    PdfElementPtr m_child;
    PdfBoxStyle m_style;
};

// A horizontal line over the full width with blank space above and below.
class PdfRuleElement : public PdfElement
{
public:
    PdfRuleElement(double thickness, QColor colour, double above, double below)
        : m_thickness(thickness)
        , m_colour(std::move(colour))
        , m_above(above)
        , m_below(below)
    {
    }

    QSizeF measure(const PdfDocument&, double maxWidth) const override
    {
        return { maxWidth, m_above + m_thickness + m_below };
    }

    void paint(PdfCanvas& canvas, const QRectF& box) const override
    {
        // A line is drawn around its centre, hence half the thickness: with 4 above, 1 thick and 4
        // below, the rule is 9 high and its centre lies at 4.5.
        const double y = box.top() + m_above + m_thickness / 2.0;
        canvas.drawLine({ box.left(), y }, { box.right(), y }, m_colour, m_thickness);
    }

private:
    double m_thickness;
    QColor m_colour;
    double m_above;
    double m_below;
};

// A picture in a place of fixed size. The place is taken up even when the picture cannot be read.
class PdfImageElement : public PdfElement
{
public:
    PdfImageElement(QByteArray bytes, double width, double height)
        : m_bytes(std::move(bytes))
        , m_width(width)
        , m_height(height)
    {
        // The header tells the size; decoding the whole picture here would be done again when it is
        // drawn.
        QBuffer buffer(&m_bytes);
        // The buffer reads the member, since the parameter has been moved from by now.
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        m_picture = reader.size();
        if (!m_picture.isValid()) {
            // Decodes the whole picture when the header gave no size. If that fails too, the size
            // is 0 x 0 and paint() draws nothing.
            m_picture = QImage::fromData(m_bytes).size();
        }
    }

    QSizeF measure(const PdfDocument&, double) const override { return { m_width, m_height }; }

    void paint(PdfCanvas& canvas, const QRectF& box) const override
    {
        if (m_picture.isEmpty()) {
            return;
        }
        // Fits the picture into the box without distorting it and centres the rest: 400 x 200 in a
        // box of 100 x 100 is drawn 100 x 50, with 25 free above and below.
        const QSizeF fitted = QSizeF(m_picture).scaled(box.size(), Qt::KeepAspectRatio);
        const QPointF corner(box.left() + (box.width() - fitted.width()) / 2.0,
            box.top() + (box.height() - fitted.height()) / 2.0);
        canvas.drawImage(m_bytes, QRectF(corner, fitted));
    }

private:
    QByteArray m_bytes;
    double m_width;
    double m_height;
    QSize m_picture;
};

// Children in rows that break when the next one does not fit, like words in a line.
class PdfWrapElement : public PdfElement
{
public:
    PdfWrapElement(QList<PdfElementPtr> children, double spacing, double runSpacing)
        : m_children(std::move(children))
        , m_spacing(spacing)
        , m_runSpacing(runSpacing)
    {
    }

    // Runs the same placement as paint() and keeps the far edges, so spacing after the last child
    // is not counted.
    QSizeF measure(const PdfDocument& document, double maxWidth) const override
    {
        double width = 0.0;
        double height = 0.0;
        place(document, maxWidth, [&](const QRectF& rect, const PdfElementPtr&) {
            width = std::max(width, rect.right());
            height = std::max(height, rect.bottom());
        });
        return { width, height };
    }

    void paint(PdfCanvas& canvas, const QRectF& box) const override
    {
        place(canvas.document(), box.width(), [&](const QRectF& rect, const PdfElementPtr& child) {
            child->paint(canvas, rect.translated(box.topLeft()));
        });
    }

private:
    // Calls at with each child's place relative to the top-left corner. At width 100 with spacing
    // 10, children 40 wide start at 0 and 50; the third would reach 140 and begins a new row.
    void place(const PdfDocument& document, double maxWidth,
        const std::function<void(const QRectF&, const PdfElementPtr&)>& at) const
    {
        double x = 0.0;
        double y = 0.0;
        double runHeight = 0.0;
        for (const PdfElementPtr& child : m_children) {
            const QSizeF size = child->measure(document, maxWidth);
            // The check for x above 0 keeps a child wider than the whole row from leaving an empty
            // row before it.
            if (x > 0.0 && x + size.width() > maxWidth) {
                x = 0.0;
                y += runHeight + m_runSpacing;
                runHeight = 0.0;
            }
            at(QRectF(QPointF(x, y), size), child);
            x += size.width() + m_spacing;
            // The tallest child so far sets where the next row starts; lower ones stay at the top
            // of their row.
            runHeight = std::max(runHeight, size.height());
        }
    }

    QList<PdfElementPtr> m_children;
    double m_spacing;
    double m_runSpacing;
};

} // namespace

PdfElementPtr pdfText(const QString& text, const PdfTextStyle& style, PdfTextAlign align, int maxLines)
{
    return std::make_shared<PdfTextElement>(text, style, align, maxLines);
}

// Also used by PdfColumnElement::split() to build both halves, which share their children with the
// original column.
PdfElementPtr pdfColumn(QList<PdfElementPtr> children, double spacing, bool stretch, double crossAlignment)
{
    return std::make_shared<PdfColumnElement>(std::move(children), spacing, stretch, crossAlignment);
}

PdfElementPtr pdfRow(QList<PdfRowItem> items, double spacing, double crossAlignment, PdfMainAxis mainAxis)
{
    return std::make_shared<PdfRowElement>(std::move(items), spacing, crossAlignment, mainAxis);
}

// A null child is allowed and gives a box that shows just its background and border.
PdfElementPtr pdfBox(PdfElementPtr child, const PdfBoxStyle& style)
{
    return std::make_shared<PdfBoxElement>(std::move(child), style);
}

// A box without child, background or border: it takes up room in both directions and paints
// nothing.
PdfElementPtr pdfSpace(double width, double height)
{
    PdfBoxStyle style;
    style.width = width;
    style.height = height;
    return pdfBox(nullptr, style);
}

PdfElementPtr pdfRule(double thickness, const QColor& colour, double above, double below)
{
    return std::make_shared<PdfRuleElement>(thickness, colour, above, below);
}

// Width and height describe the place; the picture's own size only decides how it is fitted into
// it.
PdfElementPtr pdfImage(const QByteArray& bytes, double width, double height)
{
    return std::make_shared<PdfImageElement>(bytes, width, height);
}

PdfElementPtr pdfWrap(QList<PdfElementPtr> children, double spacing, double runSpacing)
{
    return std::make_shared<PdfWrapElement>(std::move(children), spacing, runSpacing);
}

} // namespace tarvex::pdf
