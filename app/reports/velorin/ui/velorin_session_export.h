#pragma once

#include "reports/velorin/velorin_session_pdf.h"

#include <QPointer>

#include <QCoroTask>

#include <memory>

class QWidget;

namespace tarvex::shell
{
class ServiceLocator;
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::biometrics
{
class VelorinAnalysisScreen;
struct VelorinAnalysisExtras;
} // namespace tarvex::biometrics

namespace tarvex::reports
{

// The summary pages' inputs as the screen holds them: the player's name, club and event (or "Shooter" and
// "Velorin Session"), the release patterns, the analysis tables and the insight cards in screen order.
VelorinSummaryInputs velorinSummaryInputsOf(const biometrics::VelorinAnalysisScreen& screen);

// Builds the document and hands it to the actions' share sheet as "velorin_session.pdf" from the
// temporary folder. Raises when it cannot be built, written or shared.
void shareVelorinSessionPdf(const VelorinSummaryInputs& inputs, const QList<ChartImage>& charts,
    const QList<QByteArray>& stills, int sessionShotCount, const std::shared_ptr<shell::SystemActions>& actions,
    const QWidget* context = nullptr);

// "Share PDF report": charts, stills and shot count, then the share; "PDF export failed: …" while the
// screen is shown when anything fails. Does nothing without the screen's analysis result.
// The share sheet is the actions' (none: the desktop's own).
QCoro::Task<> exportVelorinSessionPdf(
    QPointer<biometrics::VelorinAnalysisScreen> screen, std::shared_ptr<shell::SystemActions> actions);

// Puts the export behind the share button of the Velorin Analysis screens built from extras; the share
// sheet is the registry's when the export is asked for.
void registerVelorinSessionPdf(shell::ServiceLocator& locator, biometrics::VelorinAnalysisExtras& extras);

} // namespace tarvex::reports
