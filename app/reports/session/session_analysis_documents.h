#pragma once

#include "analysis/analysis_documents.h"
#include "reports/session/headband_report_pages.h"

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::reports::session
{

// The comparison and the performance report of the analysis screens, on the PDF kit.
class SessionAnalysisDocuments final : public analysis::AnalysisDocuments
{
public:
    // The focus page's chart drawn by the headband's painter.
    SessionAnalysisDocuments();
    explicit SessionAnalysisDocuments(FocusScoreSource focusScore);

    QByteArray buildAnalysisPdf(const analysis::AnalysisPdfInputs& inputs) override;
    QByteArray buildComparisonPdf(const analysis::ComparisonPdfInputs& inputs) override;

private:
    FocusScoreSource m_focusScore;
};

// The player's photo re-encoded as PNG; none without a path or when the file is not a whole picture.
std::optional<QByteArray> loadPlayerPhoto(const std::optional<QString>& path);
// The product logo as PNG; none when it cannot be loaded.
std::optional<QByteArray> loadReportLogo();

// Makes the analysis screens' exports build their documents here.
void registerAnalysisDocuments(shell::ServiceLocator& locator);

} // namespace tarvex::reports::session
