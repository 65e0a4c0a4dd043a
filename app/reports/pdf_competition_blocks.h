#pragma once

#include "competition/competition_records.h"
#include "reports/pdf_elements.h"

#include <QDateTime>

#include <functional>

namespace tarvex::reports
{

// The header logo of a competition's documents: the competition's logo file when it has one that
// can be read, else the product logo; none when that cannot be loaded either. A document loads it
// once and hands it to every page.
namespace PdfHeaderBuilder
{
std::optional<QByteArray> buildPdfHeader(const competition::Competition& competition);
}
using PdfHeaderBuilder::buildPdfHeader;

// The logo (when given), the competition's name and its venue, dates and level, and organiser
// lines, over a grey rule.
PdfElementPtr competitionPdfHeaderBlock(
    const competition::Competition& competition, const std::optional<QByteArray>& logo);

// "05 Mar 2026", or "05 Mar 2026 – 07 Mar 2026" with an end date.
QString competitionPdfDates(const competition::Competition& competition);
// The names joined with ", ", cut to 89 characters and "…" past 90; "—" for none.
QString pdfFooterNames(const QStringList& names);

using PdfFooter = std::function<PdfElementPtr(int page, int pageCount)>;
// The footer of the multi-page documents: officers and jury, the time and page, the publisher. The
// clock gives the "Generated" time (the current time when empty).
PdfFooter pdfPageFooter(const competition::Competition& competition, std::function<QDateTime()> clock = {});

} // namespace tarvex::reports
