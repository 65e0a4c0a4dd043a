#pragma once

#include "analysis/coaching/coaching_input.h"
#include "analysis/records/rag_updates.h"

#include <QString>

#include <optional>

namespace tarvex::pdf
{
class PdfDocument;
} // namespace tarvex::pdf

namespace tarvex::reports
{


// The two coaching pages of the session report, appended to the document: page 1 the session's
// instant analysis, page 2 its comparison with the player's performance records. Every block checks
// its own inputs and prints nothing when they are missing. Answers the number of pages added (2).
int buildCoachReportSections(pdf::PdfDocument& document, const analysis::RagRecordList& recordsByMode,
    const std::optional<analysis::PlayerPerformanceRag>& commonRecord, const analysis::CoachingInput& input,
    const std::optional<analysis::PlayerPerformanceRag>& modeRecord,
    const analysis::CoachingSections& sections);

// "M60", "Zirav Ov", ...: the label of a record key; any other key as it is.
QString coachModeLabel(const QString& key);

} // namespace tarvex::reports
