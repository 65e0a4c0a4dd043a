#pragma once

namespace tarvex::reports
{

// Puts the desktop's print dialog in: A4, the job name, each page of the PDF rendered by poppler and
// drawn onto the printer. With no printer it fails, and the callers take their saved-file route.
void installPdfPrintDialog();

} // namespace tarvex::reports
