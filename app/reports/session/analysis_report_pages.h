#pragma once

#include "analysis/coaching/coaching_input.h"
#include "analysis/session_analysis.h"
#include "reports/session/analysis_pdf_service.h"
#include "reports/session/headband_report_pages.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tarvex::reports::session
{

// Everything the pages of the performance report show, figures and pictures worked out before.
struct AnalysisReportInputs {
    AnalysisHeaderInputs header {};
    // Oldest first.
    QList<analysis::SessionAnalysis> sessions {};
    QList<analysis::SessionAnalysis> competitionSessions {};
    bool useDecimal = true;
    analysis::AnalysisSummary summary {};
    std::optional<analysis::RingDistribution> rings {};
    std::optional<analysis::SeriesPositionStats> fatigue {};
    std::optional<analysis::SeriesExtremes> notable {};
    QList<analysis::SeriesAnalysis> scoredSeries {};
    std::optional<analysis::ClockDistribution> clock {};
    std::optional<analysis::InstantAnalysis> coach {};
    std::optional<QByteArray> heatmap {};
    std::optional<QByteArray> heatmapMagnified {};
    QString spreadText {};
    std::optional<QByteArray> clockChart {};
    std::optional<QByteArray> groupSizeTrend {};
    std::optional<QByteArray> overlay {};
    std::optional<QByteArray> overlayMagnified {};
    std::optional<QByteArray> spread {};
    std::optional<QByteArray> spreadMagnified {};
    // Present when focus points and their focus-score analysis exist.
    std::optional<FocusPageInputs> focus {};
    QString subtitle {};
    std::optional<QString> coachLine {};
    QString footerText {};
};

bool hasClockData(const AnalysisReportInputs& inputs);

// Each adds its page (or pages, when the content runs longer than one) to the document.
void buildPerformanceSummaryPage(pdf::PdfDocument& document, const AnalysisReportInputs& inputs);
void buildDetailedAnalysisPage(pdf::PdfDocument& document, const AnalysisReportInputs& inputs);
void buildShotHeatmapPage(pdf::PdfDocument& document, const AnalysisReportInputs& inputs);
void buildVisualAnalysisPage(pdf::PdfDocument& document, const AnalysisReportInputs& inputs);
void buildAllSessionsComparisonPage(pdf::PdfDocument& document, const AnalysisReportInputs& inputs);
void buildDistributionAnalysisPage(pdf::PdfDocument& document, const AnalysisReportInputs& inputs);
void buildShotOverlayPage(pdf::PdfDocument& document, const AnalysisReportInputs& inputs);
void buildSessionSpreadPage(pdf::PdfDocument& document, const AnalysisReportInputs& inputs);
void buildCoachInsightPage(pdf::PdfDocument& document, const AnalysisReportInputs& inputs);

QString sessionHistoryStatus(const analysis::SessionAnalysis& session);
// Decimal totals over shots fired, whatever the scoring flag; 0 without shots.
double perShotAverage(const QList<analysis::SessionAnalysis>& sessions);
// The number as text, "~" in front when it is not exact.
QString approximateCountText(int count, bool exact);

} // namespace tarvex::reports::session
