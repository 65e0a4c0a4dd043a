#pragma once

#include "pdf/pdf_document.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::pdf
{

class PdfElement;
using PdfElementPtr = std::shared_ptr<const PdfElement>;

// A position inside a box: x and y from -1 (left, top) to 1 (right, bottom).
struct PdfAlignment {
    double x = -1.0;
    double y = -1.0;

    static constexpr PdfAlignment topLeft() { return { -1.0, -1.0 }; }
    static constexpr PdfAlignment topCenter() { return { 0.0, -1.0 }; }
    static constexpr PdfAlignment centerLeft() { return { -1.0, 0.0 }; }
    static constexpr PdfAlignment center() { return { 0.0, 0.0 }; }
    static constexpr PdfAlignment centerRight() { return { 1.0, 0.0 }; }
    bool operator==(const PdfAlignment&) const = default;
};

struct PdfEdgeInsets {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    static constexpr PdfEdgeInsets all(double value) { return { value, value, value, value }; }
    static constexpr PdfEdgeInsets symmetric(double horizontal, double vertical)
    {
        return { horizontal, vertical, horizontal, vertical };
    }
    double horizontal() const { return left + right; }
    double vertical() const { return top + bottom; }
};

enum class PdfTextAlign { left, center, right };

// A piece of a page: it tells its size for an available width and draws itself into the box its
// parent gives it. An element may split across pages.
class PdfElement
{
public:
    virtual ~PdfElement() = default;
    virtual QSizeF measure(const PdfDocument& document, double maxWidth) const = 0;
    virtual void paint(PdfCanvas& canvas, const QRectF& box) const = 0;

    struct Split {
        PdfElementPtr head;
        PdfElementPtr rest;
    };
    // The part that fits into height and the rest; none when the element does not split there.
    virtual std::optional<Split> split(const PdfDocument& document, double width, double height) const;
};

// Text wrapped at word boundaries (and at line feeds) into the width; past maxLines the rest is
// dropped.
PdfElementPtr pdfText(const QString& text, const PdfTextStyle& style, PdfTextAlign align = PdfTextAlign::left,
    int maxLines = 0);

// Children top to bottom; stretch gives each the column's full width, else each is placed by
// crossAlignment (-1 left, 0 centre, 1 right).
PdfElementPtr pdfColumn(
    QList<PdfElementPtr> children, double spacing = 0.0, bool stretch = true, double crossAlignment = -1.0);

enum class PdfMainAxis { start, spaceBetween, spaceEvenly };

struct PdfRowItem {
    PdfElementPtr element;
    // 0: the element's own width; otherwise a share of the width the others leave.
    double flex = 0.0;
};

// Children left to right; items are centred vertically unless crossAlignment says otherwise
// (-1 top, 0 centre, 1 bottom).
PdfElementPtr pdfRow(QList<PdfRowItem> items, double spacing = 0.0, double crossAlignment = 0.0,
    PdfMainAxis mainAxis = PdfMainAxis::start);

struct PdfBoxStyle {
    std::optional<QColor> background;
    std::optional<QColor> border;
    double borderWidth = 1.0;
    double radius = 0.0;
    PdfEdgeInsets padding;
    std::optional<double> width;
    std::optional<double> height;
    double minHeight = 0.0;
    // Takes the whole available width.
    bool expand = false;
    PdfAlignment alignment = PdfAlignment::topLeft();
};

// A child inside padding, on an optional background and border; may be empty.
PdfElementPtr pdfBox(PdfElementPtr child, const PdfBoxStyle& style);
// Empty space.
PdfElementPtr pdfSpace(double width, double height);
// A horizontal line across the available width with space above and below.
PdfElementPtr pdfRule(double thickness, const QColor& colour, double above = 0.0, double below = 0.0);
// A picture scaled to fit inside width x height (whole picture visible, centred).
PdfElementPtr pdfImage(const QByteArray& bytes, double width, double height);
// Children left to right, starting a new line when the next does not fit.
PdfElementPtr pdfWrap(QList<PdfElementPtr> children, double spacing, double runSpacing);

// A text split into the lines it takes at the width.
QStringList wrapPdfText(
    const PdfDocument& document, const QString& text, const PdfTextStyle& style, double width);

} // namespace tarvex::pdf
