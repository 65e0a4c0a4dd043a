#pragma once

#include "pdf/pdf_elements.h"

#include <functional>

namespace tarvex::pdf
{

// A4 in points, portrait unless landscape; its own margins are 2 cm on every side.
struct PdfPageFormat {
    double width = 595.28;
    double height = 841.89;
    PdfEdgeInsets margins = PdfEdgeInsets::all(56.69);

    static PdfPageFormat a4() { return {}; }
    PdfPageFormat landscape() const { return { std::max(width, height), std::min(width, height), margins }; }
    QSizeF size() const { return { width, height }; }
};

// The theme of the multi-page documents.
struct PdfPageTheme {
    PdfPageFormat format;
    PdfEdgeInsets margins;
    PdfFont base = PdfFont::helvetica;
    PdfFont bold = PdfFont::helveticaBold;
    PdfFont italic = PdfFont::helveticaOblique;
};

// The format as given (no rotation), with margins of 24 points left and right and 20 top and bottom.
PdfPageTheme pdfPageTheme(const PdfPageFormat& format);

// One page holding the element inside the margins; what does not fit is cut off.
void addPdfPage(PdfDocument& document, const PdfPageFormat& format, const PdfEdgeInsets& margins,
    const PdfElementPtr& element);

// A run of pages: the body elements flow from page to page (tables continue with their header
// row), each page with its header on top and its footer at the bottom.
struct PdfMultiPage {
    PdfPageFormat format;
    PdfEdgeInsets margins;
    // The page's number from 1.
    std::function<PdfElementPtr(int page)> header;
    // The page's number from 1 and the number of pages.
    std::function<PdfElementPtr(int page, int pageCount)> footer;
    QList<PdfElementPtr> body;
};

// Adds the pages; answers how many.
int addPdfMultiPage(PdfDocument& document, const PdfMultiPage& run);

// A body element of a run of pages that stays with what follows it, as a heading with its table:
// when it and the first `following` points of the next element (all of it when shorter) do not fit
// below what the page already holds, it starts the next page. It is never split itself; several in
// a row stay together with the element after the last.
PdfElementPtr pdfKeepWithNext(PdfElementPtr element, double following);

} // namespace tarvex::pdf
