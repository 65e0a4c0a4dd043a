#pragma once

#include "biometrics/ui/analysis/velorin_analysis_screen.h"
#include "players/ui/velorin_analysis_slot.h"

#include <QPointer>
#include <QWidget>

namespace tarvex::players::ui
{
struct MatchReportPages;
} // namespace tarvex::players::ui

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::biometrics
{

// What other modules bring to the Velorin Analysis: filled while the screens are registered and read
// each time an analysis opens, so whoever owns it must outlive every such screen.
struct VelorinAnalysisExtras {
    // The report module's session PDF behind the share button.
    VelorinSessionPdfExport sessionPdf;
};

// What the Match Report opens: it finds the recording of the session once, then shows the analysis.
class VelorinAnalysisRoute : public QWidget
{
    Q_OBJECT

public:
    VelorinAnalysisRoute(players::ui::VelorinAnalysisRequest request,
        QPointer<storage::DatabaseHelper> helper, VelorinSessionPdfExport exportPdf,
        QWidget* parent = nullptr);

    // None until the recording is found.
    VelorinAnalysisScreen* screen() const { return m_screen; }

Q_SIGNALS:
    void screenShown();

private:
    void showScreen(const QString& biometricSessionId);

    players::ui::VelorinAnalysisRequest m_request;
    QPointer<storage::DatabaseHelper> m_helper;
    VelorinSessionPdfExport m_exportPdf;
    QWidget* m_waiting = nullptr;
    VelorinAnalysisScreen* m_screen = nullptr;
};

// Puts the analysis among the pages a stored session opens; each analysis takes what extras hold
// when it opens. The pages and the extras stay with their owner, who keeps them past every opener.
void registerVelorinAnalysisScreens(shell::ServiceLocator& locator, players::ui::MatchReportPages& pages,
    const VelorinAnalysisExtras& extras);

} // namespace tarvex::biometrics
