#pragma once

#include "pdf/pdf_elements.h"

namespace tarvex::pdf
{

// A heading in the documents' own style (level 0: the document's title, level 1: a section) that is
// also an entry of the PDF outline with the same text and level.
PdfElementPtr pdfHeading(const QString& text, int level);

// A paragraph whose wrapped lines, all but the last, are spread to the full width.
PdfElementPtr pdfJustifiedText(const QString& text, const PdfTextStyle& style);

} // namespace tarvex::pdf
