#pragma once

#include "reports/velorin/velorin_session_pdf.h"

#include <QPointer>

#include <QCoroTask>

class QWidget;

namespace tarvex::biometrics
{
class VelorinAnalysisScreen;
} // namespace tarvex::biometrics

namespace tarvex::reports
{

// The summary pages' inputs as the screen holds them: the player's name, club and event (or "Shooter" and
// "Velorin Session"), the release patterns, the analysis tables and the insight cards in screen order.
VelorinSummaryInputs velorinSummaryInputsOf(const biometrics::VelorinAnalysisScreen& screen);

// Builds the document and hands it to the share sheet as "velorin_session.pdf" from the temporary
// folder. Raises when it cannot be built, written or shared.
void shareVelorinSessionPdf(const VelorinSummaryInputs& inputs, const QList<ChartImage>& charts,
    const QList<QByteArray>& stills, int sessionShotCount, const QWidget* context = nullptr);

// "Share PDF report": charts, stills and shot count, then the share; "PDF export failed: …" while the
// screen is shown when anything fails. Does nothing without the screen's analysis result.
QCoro::Task<> exportVelorinSessionPdf(QPointer<biometrics::VelorinAnalysisScreen> screen);

// Puts the export behind the Velorin Analysis screen's share button.
void registerVelorinSessionPdf();

} // namespace tarvex::reports
