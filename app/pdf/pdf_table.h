#pragma once

#include "pdf/pdf_elements.h"

#include <QHash>

#include <variant>
#include <vector>

namespace tarvex::pdf
{

// A table cell: a text, or an element placed in the cell as it is.
using PdfCell = std::variant<QString, PdfElementPtr>;

struct PdfCellDecoration {
    std::optional<QColor> background;
    std::optional<QColor> border;
    double borderWidth = 1.0;
};

// A column's width: fixed points, or a flexible share of what the other columns leave.
struct PdfColumnWidth {
    enum class Kind { fixed, flex };
    Kind kind = Kind::flex;
    double value = 1.0;

    static PdfColumnWidth fixed(double points) { return { Kind::fixed, points }; }
    static PdfColumnWidth flex(double share) { return { Kind::flex, share }; }
};

struct PdfTableOptions {
    std::optional<double> headerHeight;
    double cellHeight = 0.0;
    PdfAlignment cellAlignment = PdfAlignment::topLeft();
    QHash<int, PdfAlignment> columnAlignments;
    PdfEdgeInsets cellPadding = PdfEdgeInsets::all(5.0);
    // The header row's own inner margin; the cells' when absent.
    std::optional<PdfEdgeInsets> headerPadding;
    // Column index, cell value and the row's number from 1.
    std::function<std::optional<PdfCellDecoration>(int column, const PdfCell& cell, int row)> cellDecoration;
    std::function<std::optional<PdfTextStyle>(int column, const PdfCell& cell, int row)> cellTextStyle;
    QHash<int, PdfColumnWidth> columnWidths;
    // The lines around and between the cells.
    QColor gridColour = Qt::black;
    double gridWidth = 1.0;
    // The header row again at the top of each page the table continues onto.
    bool repeatHeader = true;
};

// A table across the width it is placed in, its header row on the header background and repeated
// on every page it continues onto, a line (1 point black unless the options say otherwise) around
// it and between all cells.
PdfElementPtr buildPdfTable(const QStringList& headers, std::vector<std::vector<PdfCell>> rows,
    const PdfTextStyle& cellStyle, const PdfTextStyle& headerStyle,
    const std::optional<QColor>& headerBackground, PdfTableOptions options = {});

} // namespace tarvex::pdf
