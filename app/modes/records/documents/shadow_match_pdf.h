#pragma once

#include "modes/records/shadow_match_result.h"
#include "modes/records/documents/shadow_finals_pdf.h"
#include "pdf/pdf_files.h"

#include <QByteArray>

namespace tarvex::mode_records
{

// "ShadowMatch_vs_<opponent>.pdf", both flows.
QString shadowMatchPdfFileName(const mode_records::ShadowMatchResult& result);
// The head-to-head document of one Vidovu Rizod: the summary page, then (with shot lists) two pages
// of three series and the page of all shots. Throws std::runtime_error when the writer fails.
QByteArray buildShadowMatchPdf(const mode_records::ShadowMatchResult& result, ShadowPdfFlow flow);
// Desktop flow: the document saved in Downloads under its file name.
pdf::SavedFile exportShadowMatchPdf(const mode_records::ShadowMatchResult& result);

} // namespace tarvex::mode_records
