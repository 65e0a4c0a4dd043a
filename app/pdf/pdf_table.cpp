/*
 * Lays out and paints a table as a page element that can be cut between its rows. buildPdfTable
 * puts texts, styles and options into one shared data object and wraps all rows in one element;
 * split hands out more elements over the same data, which differ only in the rows they show.
 * Measuring, splitting and painting take their column widths and heights from the same methods, so
 * at one width they agree. Cell elements and sizes are made on first use and kept in the shared
 * data, by const methods and without a lock, so the parts of a table belong on one thread.
 */
#include "pdf/pdf_table.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

namespace tarvex::pdf
{

namespace
{

// Only an x of exactly 0 is centred: a point at -0.5 still sets the lines of a text flush left,
// not somewhere in between.
PdfTextAlign textAlignFor(const PdfAlignment& alignment)
{
    if (alignment.x < 0.0) {
        return PdfTextAlign::left;
    }
    return alignment.x > 0.0 ? PdfTextAlign::right : PdfTextAlign::center;
}

// buildPdfTable fills the fields up to options by position, so their order must match the
// initialiser there; the mutable ones after them start out empty. The rows may differ in length,
// which columnCount and cellAt make up for.
struct PdfTableData {
    QStringList headers;
    std::vector<std::vector<PdfCell>> rows;
    PdfTextStyle cellStyle;
    PdfTextStyle headerStyle;
    std::optional<QColor> headerBackground;
    PdfTableOptions options;
    // The elements of the cells and headers and the columns' natural widths, made once: a table is
    // measured for its page breaks, for the page it is on and again when painted, and each element
    // keeps its own laid-out lines.
    mutable std::vector<std::vector<PdfElementPtr>> cellElements;
    mutable std::vector<PdfElementPtr> headerElements;
    mutable std::vector<std::optional<double>> contentWidths;
    // The total width last asked for and the column widths worked out for it. Just one is kept, so
    // measuring at two widths in turn works them out anew each time.
    mutable std::optional<std::pair<double, std::vector<double>>> lastWidths;
    // For each data row, the sum of the column widths and the row's height at that sum.
    mutable std::vector<std::optional<std::pair<double, double>>> rowHeights;
};

class PdfTableElement : public PdfElement
{
public:
    // Shows data rows [first, last).
    PdfTableElement(std::shared_ptr<const PdfTableData> data, std::size_t first, std::size_t last)
        : m_data(std::move(data))
        , m_first(first)
        , m_last(last)
    {
    }

    // Claims all of maxWidth, whatever the columns add up to.
    QSizeF measure(const PdfDocument& document, double maxWidth) const override
    {
        const std::vector<double> widths = columnWidths(document, maxWidth);
        double height = headerHeight(document, widths);
        for (std::size_t r = m_first; r < m_last; ++r) {
            height += rowHeight(document, widths, r);
        }
        return { maxWidth, height };
    }

    // Paints in layers: the header background, then cell by cell the decoration and the content,
    // and the grid last, so that no background covers a line. The rows are stacked from their own
    // heights; the height of the box is not looked at.
    void paint(PdfCanvas& canvas, const QRectF& box) const override
    {
        const PdfDocument& document = canvas.document();
        const std::vector<double> widths = columnWidths(document, box.width());
        const PdfTableOptions& options = m_data->options;
        QList<double> rowEdges { box.top() };

        const double header = headerHeight(document, widths);
        if (m_data->headerBackground && header > 0.0) {
            canvas.fillRect(QRectF(box.left(), box.top(), box.width(), header), *m_data->headerBackground);
        }
        double x = box.left();
        // A part without a header has a header height of 0, which skips this loop and lets the
        // rows start at the top of the box.
        for (std::size_t c = 0; c < widths.size() && header > 0.0; ++c) {
            headerElement(c, headerAlignment(c))->paint(canvas, QRectF(x, box.top(), widths[c], header));
            x += widths[c];
        }
        double y = box.top() + header;
        rowEdges.append(y);
        for (std::size_t r = m_first; r < m_last; ++r) {
            const double height = rowHeight(document, widths, r);
            x = box.left();
            for (std::size_t c = 0; c < widths.size(); ++c) {
                const QRectF cellBox(x, y, widths[c], height);
                const PdfCell& cell = cellAt(r, c);
                if (options.cellDecoration) {
                    if (const auto decoration
                        = options.cellDecoration(static_cast<int>(c), cell, rowNumber(r))) {
                        if (decoration->background) {
                            canvas.fillRect(cellBox, *decoration->background);
                        }
                        if (decoration->border) {
                            canvas.strokeRect(cellBox, *decoration->border, decoration->borderWidth);
                        }
                    }
                }
                cellElement(r, c)->paint(canvas, cellBox);
                x += widths[c];
            }
            y += height;
            rowEdges.append(y);
        }

        const QColor& grid = options.gridColour;
        for (double edge : rowEdges) {
            canvas.drawLine({ box.left(), edge }, { box.right(), edge }, grid, options.gridWidth);
        }
        // y is now the foot of the last row, so the upright lines end there.
        x = box.left();
        canvas.drawLine({ x, box.top() }, { x, y }, grid, options.gridWidth);
        for (double width : widths) {
            x += width;
            canvas.drawLine({ x, box.top() }, { x, y }, grid, options.gridWidth);
        }
    }

    // Takes whole rows as long as they fit below the header. With a header of 20, rows of 20 and a
    // height of 70, used goes 20, 40, 60; a third row would make 80, so two rows stay and the rest
    // form the second part.
    std::optional<Split> split(const PdfDocument& document, double width, double height) const override
    {
        const std::vector<double> widths = columnWidths(document, width);
        double used = headerHeight(document, widths);
        std::size_t end = m_first;
        while (end < m_last && used + rowHeight(document, widths, end) <= height) {
            used += rowHeight(document, widths, end);
            ++end;
        }
        // Not even one row fits, or there are no rows. A part showing the header alone is not
        // split off.
        if (end == m_first) {
            return std::nullopt;
        }
        // A null second part means that all rows fitted.
        return Split { std::make_shared<PdfTableElement>(m_data, m_first, end),
            end < m_last ? std::make_shared<PdfTableElement>(m_data, end, m_last) : nullptr };
    }

private:
    // Counted from the first row of the whole table, not of this part, so the numbers given to the
    // callbacks run on after a split.
    int rowNumber(std::size_t r) const { return static_cast<int>(r) + 1; }
    bool showsHeader() const { return m_first == 0 || m_data->options.repeatHeader; }

    // Looks at all rows, not just the ones this part shows, so that all parts agree on the number
    // of columns.
    std::size_t columnCount() const
    {
        std::size_t count = static_cast<std::size_t>(m_data->headers.size());
        for (const auto& row : m_data->rows) {
            count = std::max(count, row.size());
        }
        return count;
    }

    // A row that is too short yields an empty text, so its missing cells are decorated and painted
    // like the others. The empty cell is static because a reference to it is returned.
    const PdfCell& cellAt(std::size_t r, std::size_t c) const
    {
        static const PdfCell empty { QString() };
        const auto& row = m_data->rows[r];
        return c < row.size() ? row[c] : empty;
    }

    PdfAlignment headerAlignment(std::size_t c) const
    {
        return m_data->options.columnAlignments.value(static_cast<int>(c), PdfAlignment::center());
    }

    PdfAlignment cellAlignment(std::size_t c) const
    {
        return m_data->options.columnAlignments.value(static_cast<int>(c), m_data->options.cellAlignment);
    }

    PdfElementPtr padded(PdfElementPtr content, const PdfAlignment& alignment, double minHeight,
        const std::optional<PdfEdgeInsets>& padding = std::nullopt) const
    {
        PdfBoxStyle style;
        style.padding = padding.value_or(m_data->options.cellPadding);
        style.alignment = alignment;
        style.minHeight = minHeight;
        style.expand = true;
        return pdfBox(std::move(content), style);
    }

    // Kept by column alone: the alignment counts only when the element is made, so callers must
    // pass the same one each time, as headerAlignment does.
    PdfElementPtr headerElement(std::size_t c, const PdfAlignment& alignment) const
    {
        if (m_data->headerElements.size() <= c) {
            m_data->headerElements.resize(columnCount());
        }
        PdfElementPtr& made = m_data->headerElements[c];
        if (!made) {
            made = makeHeaderElement(c, alignment);
        }
        return made;
    }

    PdfElementPtr makeHeaderElement(std::size_t c, const PdfAlignment& alignment) const
    {
        const QString text = c < static_cast<std::size_t>(m_data->headers.size())
            ? m_data->headers[static_cast<qsizetype>(c)]
            : QString();
        const double minHeight = m_data->options.headerHeight.value_or(m_data->options.cellHeight);
        return padded(pdfText(text, m_data->headerStyle, textAlignFor(alignment)), alignment, minHeight,
            m_data->options.headerPadding);
    }

    // A row gets the slots for all its columns at once, and each element is made when first
    // needed. cellTextStyle is therefore asked once for a text cell, while paint asks
    // cellDecoration every time.
    PdfElementPtr cellElement(std::size_t r, std::size_t c) const
    {
        auto& rows = m_data->cellElements;
        if (rows.size() != m_data->rows.size()) {
            rows.assign(m_data->rows.size(), {});
        }
        if (rows[r].size() <= c) {
            rows[r].resize(columnCount());
        }
        // A reference into the kept vector, so makeCellElement must not resize cellElements.
        PdfElementPtr& made = rows[r][c];
        if (!made) {
            made = makeCellElement(r, c);
        }
        return made;
    }

    PdfElementPtr makeCellElement(std::size_t r, std::size_t c) const
    {
        const PdfCell& cell = cellAt(r, c);
        const PdfAlignment alignment = cellAlignment(c);
        if (const auto* element = std::get_if<PdfElementPtr>(&cell)) {
            return padded(*element, alignment, m_data->options.cellHeight);
        }
        PdfTextStyle style = m_data->cellStyle;
        // Asked for text cells only; an empty answer keeps the table's cell style.
        if (m_data->options.cellTextStyle) {
            if (const auto chosen = m_data->options.cellTextStyle(static_cast<int>(c), cell, rowNumber(r))) {
                style = *chosen;
            }
        }
        return padded(pdfText(std::get<QString>(cell), style, textAlignFor(alignment)), alignment,
            m_data->options.cellHeight);
    }

    double headerHeight(const PdfDocument& document, const std::vector<double>& widths) const
    {
        if (!showsHeader()) {
            return 0.0;
        }
        double height = 0.0;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            height = std::max(
                height, headerElement(c, headerAlignment(c))->measure(document, widths[c]).height());
        }
        return height;
    }

    // Kept per row for the table's last width: the columns' widths follow from it alone.
    double rowHeight(const PdfDocument& document, const std::vector<double>& widths, std::size_t r) const
    {
        // The sum stands for the whole set of widths. Comparing it exactly works because the same
        // total yields the same widths, added up in the same order.
        const double total = std::accumulate(widths.begin(), widths.end(), 0.0);
        auto& kept = m_data->rowHeights;
        if (kept.size() != m_data->rows.size()) {
            kept.assign(m_data->rows.size(), std::nullopt);
        }
        if (kept[r] && kept[r]->first == total) {
            return kept[r]->second;
        }
        double height = 0.0;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            height = std::max(height, cellElement(r, c)->measure(document, widths[c]).height());
        }
        kept[r] = std::pair { total, height };
        return height;
    }

    // The natural width of a column: its widest header or cell on one line, with padding.
    double contentWidth(const PdfDocument& document, std::size_t c) const
    {
        auto& kept = m_data->contentWidths;
        if (kept.size() <= c) {
            kept.resize(columnCount());
        }
        if (!kept[c]) {
            kept[c] = measureContentWidth(document, c);
        }
        return *kept[c];
    }

    double measureContentWidth(const PdfDocument& document, std::size_t c) const
    {
        constexpr double kUnbounded = 1.0e6;
        double width = makeHeaderElement(c, PdfAlignment::center())->measure(document, kUnbounded).width();
        // Goes over all rows of the table, so that a column keeps its width from one page to the
        // next.
        for (std::size_t r = 0; r < m_data->rows.size(); ++r) {
            PdfBoxStyle style;
            style.padding = m_data->options.cellPadding;
            const PdfCell& cell = cellAt(r, c);
            PdfElementPtr content = std::holds_alternative<PdfElementPtr>(cell)
                ? std::get<PdfElementPtr>(cell)
                : pdfText(std::get<QString>(cell), m_data->cellStyle);
            width = std::max(width, pdfBox(content, style)->measure(document, kUnbounded).width());
        }
        return width;
    }

    std::vector<double> columnWidths(const PdfDocument& document, double total) const
    {
        if (m_data->lastWidths && m_data->lastWidths->first == total) {
            return m_data->lastWidths->second;
        }
        std::vector<double> widths = computeColumnWidths(document, total);
        m_data->lastWidths = std::pair { total, widths };
        return widths;
    }

    std::vector<double> computeColumnWidths(const PdfDocument& document, double total) const
    {
        const std::size_t count = columnCount();
        std::vector<double> widths(count, 0.0);
        // Sums up natural widths as well as fixed ones: all that is taken before the flexible
        // columns get their share.
        double fixed = 0.0;
        double shares = 0.0;
        std::vector<std::size_t> natural;
        for (std::size_t c = 0; c < count; ++c) {
            const auto entry = m_data->options.columnWidths.constFind(static_cast<int>(c));
            if (entry == m_data->options.columnWidths.cend()) {
                widths[c] = contentWidth(document, c);
                fixed += widths[c];
                natural.push_back(c);
            } else if (entry->kind == PdfColumnWidth::Kind::fixed) {
                widths[c] = entry->value;
                fixed += widths[c];
            } else {
                shares += entry->value;
            }
        }
        const double free = total - fixed;
        if (shares > 0.0) {
            for (std::size_t c = 0; c < count; ++c) {
                const auto entry = m_data->options.columnWidths.constFind(static_cast<int>(c));
                if (entry != m_data->options.columnWidths.cend()
                    && entry->kind == PdfColumnWidth::Kind::flex) {
                    // With 400 points, a column fixed at 100 and shares of 3 and 1, free is 300
                    // and the two get 225 and 75. Where the other columns already overrun the
                    // space, a flexible one gets 0, not a negative width.
                    widths[c] = std::max(0.0, free) * entry->value / shares;
                }
            }
        }
        // Without flexible columns the columns that size to their content take up the difference
        // (or give it back) in proportion to their widths, so the table still spans the space.
        if ((shares <= 0.0 || free < 0.0) && !natural.empty()) {
            const double naturalSum = std::accumulate(natural.begin(), natural.end(), 0.0,
                [&widths](double sum, std::size_t c) { return sum + widths[c]; });
            // What the columns of fixed points leave. With a total of 300, one fixed column of 100
            // and natural widths of 50 and 30, the target is 200 and both are multiplied by 200 /
            // 80 = 2.5, to 125 and 75.
            const double target = total - (fixed - naturalSum);
            // Otherwise the widths stay as they are, which avoids a division by 0 and negative
            // widths.
            if (naturalSum > 0.0 && target > 0.0) {
                for (std::size_t c : natural) {
                    widths[c] *= target / naturalSum;
                }
            }
        }
        return widths;
    }

    // Held by each part, so the data lives as long as the last of them.
    std::shared_ptr<const PdfTableData> m_data;
    std::size_t m_first;
    std::size_t m_last;
};

} // namespace

PdfElementPtr buildPdfTable(const QStringList& headers, std::vector<std::vector<PdfCell>> rows,
    const PdfTextStyle& cellStyle, const PdfTextStyle& headerStyle,
    const std::optional<QColor>& headerBackground, PdfTableOptions options)
{
    auto data = std::make_shared<PdfTableData>(PdfTableData {
        headers, std::move(rows), cellStyle, headerStyle, headerBackground, std::move(options) });
    // Without rows the element covers [0, 0) and shows just the header.
    const std::size_t count = data->rows.size();
    return std::make_shared<PdfTableElement>(std::move(data), 0, count);
}

} // namespace tarvex::pdf
