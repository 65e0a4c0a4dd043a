/*
 * Places laid-out elements on the pages of a PDF document, either one element on a single page or
 * a list flowing over as many pages as it needs. Both routes work inside the same rectangle, the
 * page less its margins, and measure an element at that width before painting it. The flowing
 * route first sorts all elements into pages and only then paints, because each footer is told the
 * final page count.
 */
#include "reports/pdf_pages.h"

namespace tarvex::reports
{

PdfPageTheme pdfPageTheme(const PdfPageFormat& format)
{
    return PdfPageTheme { format, PdfEdgeInsets::symmetric(24.0, 20.0) };
}

namespace
{

// With a page width of 600 and margins of 36 left and right, the area starts at x 36 and is 528
// wide.
QRectF contentArea(const PdfPageFormat& format, const PdfEdgeInsets& margins)
{
    return QRectF(
        margins.left, margins.top, format.width - margins.horizontal(), format.height - margins.vertical());
}

} // namespace

void addPdfPage(PdfDocument& document, const PdfPageFormat& format, const PdfEdgeInsets& margins,
    const PdfElementPtr& element)
{
    PdfCanvas canvas = document.addPage(format.size());
    const QRectF area = contentArea(format, margins);
    // What reaches past the margins is cut off; restore() below ends this clip.
    canvas.clipTo(area);
    const QSizeF size = element->measure(document, area.width());
    element->paint(canvas, QRectF(area.topLeft(), QSizeF(area.width(), size.height())));
    canvas.restore();
}

int addPdfMultiPage(PdfDocument& document, const PdfMultiPage& run)
{
    const QRectF area = contentArea(run.format, run.margins);
    // The pages first, so each footer knows the page count.
    QList<QList<PdfElementPtr>> pages;
    // A copy, since elements are taken off its front and the rest of a split one is put back
    // there.
    QList<PdfElementPtr> queue = run.body;
    const auto bodyHeight = [&](int page) {
        double height = area.height();
        if (run.header) {
            height -= run.header(page)->measure(document, area.width()).height();
        }
        if (run.footer) {
            // The count is not known yet, so the page number stands in for it; a footer's height
            // must not depend on the count.
            height -= run.footer(page, page)->measure(document, area.width()).height();
        }
        return height;
    };
    // The second test gives an empty body one page, with its header and footer.
    while (!queue.isEmpty() || pages.isEmpty()) {
        const double available = bodyHeight(static_cast<int>(pages.size()) + 1);
        QList<PdfElementPtr> page;
        double used = 0.0;
        while (!queue.isEmpty()) {
            const PdfElementPtr next = queue.takeFirst();
            const double height = next->measure(document, area.width()).height();
            if (used + height <= available) {
                page.append(next);
                used += height;
                continue;
            }
            // With 700 available and 650 used, a 120-point element is asked to split at 50; its
            // rest opens the next page.
            if (const auto parts = next->split(document, area.width(), available - used)) {
                page.append(parts->head);
                if (parts->rest) {
                    queue.prepend(parts->rest);
                }
            } else if (page.isEmpty()) {
                // Taller than a whole page and not divisible: it is cut off at the page's foot.
                page.append(next);
            } else {
                queue.prepend(next);
            }
            break;
        }
        pages.append(page);
    }

    const int count = static_cast<int>(pages.size());
    for (int n = 1; n <= count; ++n) {
        PdfCanvas canvas = document.addPage(run.format.size());
        double top = area.top();
        if (run.header) {
            const PdfElementPtr header = run.header(n);
            const double height = header->measure(document, area.width()).height();
            header->paint(canvas, QRectF(area.left(), top, area.width(), height));
            top += height;
        }
        double bottom = area.bottom();
        if (run.footer) {
            const PdfElementPtr footer = run.footer(n, count);
            const double height = footer->measure(document, area.width()).height();
            bottom -= height;
            footer->paint(canvas, QRectF(area.left(), bottom, area.width(), height));
        }
        // Set after the header and footer are painted, so it confines only the body to the space
        // between them.
        canvas.clipTo(QRectF(area.left(), top, area.width(), bottom - top));
        for (const PdfElementPtr& element : pages[n - 1]) {
            const double height = element->measure(document, area.width()).height();
            element->paint(canvas, QRectF(area.left(), top, area.width(), height));
            top += height;
        }
        canvas.restore();
    }
    return count;
}

} // namespace tarvex::reports
