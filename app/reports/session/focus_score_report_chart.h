#pragma once

#include "reports/session/headband_report_pages.h"

#include <QList>

#include <optional>

namespace tarvex::reports::session
{

// The analysis PDF's focus-versus-score chart, drawn by the headband's painter; none without points.
std::optional<reports::session::FocusScoreAnalysis> focusScoreReportAnalysis(
    const QList<reports::session::FocusScorePoint>& points);

} // namespace tarvex::reports::session
