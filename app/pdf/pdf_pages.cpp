/*
 * Lays elements out on PDF pages, either one element on a single page or a body that flows over
 * several. The flowing run works in two passes: the first sorts the body into one list per page,
 * splitting elements or moving them on where room runs out; the second adds the pages to the
 * document and paints header, footer and body. Body elements are measured at the same content
 * width in both passes, so their heights agree.
 */
#include "pdf/pdf_pages.h"

#include <algorithm>

namespace tarvex::pdf
{

PdfPageTheme pdfPageTheme(const PdfPageFormat& format)
{
    return PdfPageTheme { format, PdfEdgeInsets::symmetric(24.0, 20.0) };
}

namespace
{

// A4 with margins of 24 and 20 leaves 547.28 x 801.89 points.
QRectF contentArea(const PdfPageFormat& format, const PdfEdgeInsets& margins)
{
    return QRectF(
        margins.left, margins.top, format.width - margins.horizontal(), format.height - margins.vertical());
}

// A marker around an element, found by dynamic_cast on the queue's entries, so it works only as a
// direct entry of the body and not nested inside another element.
class KeptWithNext : public PdfElement
{
public:
    // A negative distance becomes 0, or it would lower the height computed for the group.
    KeptWithNext(PdfElementPtr element, double following)
        : m_element(std::move(element))
        , m_following(std::max(0.0, following))
    {
    }

    QSizeF measure(const PdfDocument& document, double maxWidth) const override
    {
        return m_element->measure(document, maxWidth);
    }

    void paint(PdfCanvas& canvas, const QRectF& box) const override { m_element->paint(canvas, box); }

    double following() const { return m_following; }

private:
    PdfElementPtr m_element;
    double m_following;
};

// The height the queue's first element needs on the page it starts: its own, and when it is kept
// with what follows, that of the elements it is kept with and the start of the one after them.
double heightWithFollowers(const PdfDocument& document, double width, const QList<PdfElementPtr>& queue)
{
    double height = queue.first()->measure(document, width).height();
    for (qsizetype i = 0; i + 1 < queue.size(); ++i) {
        const auto* kept = dynamic_cast<const KeptWithNext*>(queue[i].get());
        if (kept == nullptr) {
            break;
        }
        const PdfElementPtr& next = queue[i + 1];
        const double nextHeight = next->measure(document, width).height();
        if (dynamic_cast<const KeptWithNext*>(next.get()) == nullptr) {
            // The distance of the last kept element counts: kept heights of 20 and 15, then 40
            // points of a 300 point table, need 75.
            return height + std::min(kept->following(), nextHeight);
        }
        height += nextHeight;
    }
    return height;
}

} // namespace

PdfElementPtr pdfKeepWithNext(PdfElementPtr element, double following)
{
    return std::make_shared<KeptWithNext>(std::move(element), following);
}

void addPdfPage(PdfDocument& document, const PdfPageFormat& format, const PdfEdgeInsets& margins,
    const PdfElementPtr& element)
{
    PdfCanvas canvas = document.addPage(format.size());
    const QRectF area = contentArea(format, margins);
    canvas.clipTo(area);
    const QSizeF size = element->measure(document, area.width());
    // The box takes the element's own height, which may pass the area's bottom; the clip cuts that
    // off.
    element->paint(canvas, QRectF(area.topLeft(), QSizeF(area.width(), size.height())));
    canvas.restore();
}

int addPdfMultiPage(PdfDocument& document, const PdfMultiPage& run)
{
    const QRectF area = contentArea(run.format, run.margins);
    // The pages first, so each footer knows the page count.
    QList<QList<PdfElementPtr>> pages;
    QList<PdfElementPtr> queue = run.body;
    const auto bodyHeight = [&](int page) {
        double height = area.height();
        if (run.header) {
            height -= run.header(page)->measure(document, area.width()).height();
        }
        if (run.footer) {
            // The total is not known yet, so the page number stands in for it; the reserved room
            // matches as long as the footer's height does not depend on the total.
            height -= run.footer(page, page)->measure(document, area.width()).height();
        }
        return height;
    };
    // An empty body still gives one page with its header and footer.
    while (!queue.isEmpty() || pages.isEmpty()) {
        const double available = bodyHeight(static_cast<int>(pages.size()) + 1);
        QList<PdfElementPtr> page;
        double used = 0.0;
        // A kept element that opens a page skips the test below, or a group taller than a page
        // would be put off forever.
        while (!queue.isEmpty()) {
            // What is kept with the element after it goes to the next page when the two would part.
            if (!page.isEmpty() && dynamic_cast<const KeptWithNext*>(queue.first().get()) != nullptr
                && used + heightWithFollowers(document, area.width(), queue) > available) {
                break;
            }
            const PdfElementPtr next = queue.takeFirst();
            const double height = next->measure(document, area.width()).height();
            if (used + height <= available) {
                page.append(next);
                used += height;
                continue;
            }
            // With 700 available and 600 used, the element is asked to split at 100; the rest
            // leads the queue and is measured afresh for the next page.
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
            // The page ends at the first element that does not fit whole, so later, shorter ones
            // never move ahead of it.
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
        // Set after header and footer are painted, so it confines the body alone.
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

} // namespace tarvex::pdf
