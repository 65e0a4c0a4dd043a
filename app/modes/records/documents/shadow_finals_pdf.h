#pragma once

#include "modes/records/shadow_finals_result.h"
#include "pdf/pdf_files.h"

#include <QByteArray>

namespace tarvex::mode_records
{

enum class ShadowPdfFlow { desktop, lane };

// The five-page head-to-head document of one race. Throws std::runtime_error when the writer fails.
QByteArray buildShadowFinalsPdf(const mode_records::ShadowFinalsResult& result, ShadowPdfFlow flow);
// Desktop flow: the document saved in Downloads under its file name.
pdf::SavedFile exportShadowFinalsPdf(const mode_records::ShadowFinalsResult& result);

} // namespace tarvex::mode_records
