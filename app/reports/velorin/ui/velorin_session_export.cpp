/*
 * Carries an open analysis screen through to a shared PDF. The export copies what the screen
 * holds, renders charts and then stills with a turn of the event loop after each, and finally
 * builds, writes and shares the document. A standard exception from any of these stages ends in a
 * snack bar, provided the screen is still there and visible.
 */
#include "reports/velorin/ui/velorin_session_export.h"
#include "platform/exported_file.h"

#include "biometrics/ui/analysis/velorin_analysis_route.h"
#include "biometrics/ui/analysis/velorin_analysis_screen.h"
#include "platform/paths.h"
#include "reports/match_report/ui/report_share.h"
#include "shell/service_locator.h"
#include "shell/system_actions.h"
#include "shell/ui/snack_bar_messenger.h"
#include "training/event_type.h"

#include <QDir>
#include <QFile>

#include <QCoroTimer>

#include <chrono>
#include <stdexcept>

namespace tarvex::reports
{

namespace
{

// Used both as the file name in the temporary folder and as the name given to the share call, so
// each export writes to the same path.
const QString kVelorinPdfName = QStringLiteral("velorin_session.pdf");

// A zero-length turn of the event loop between the pictures, so the screen stays live.
QCoro::Task<> letTheScreenBreathe()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

} // namespace

VelorinSummaryInputs velorinSummaryInputsOf(const biometrics::VelorinAnalysisScreen& screen)
{
    const biometrics::VelorinAnalysisState& state = screen.state();
    const std::optional<players::Player>& player = screen.args().player;
    VelorinSummaryInputs inputs;
    if (player) {
        // An empty name must not replace the default shooter name that the inputs start with.
        if (!player->name.isEmpty()) {
            inputs.shooter = player->name;
        }
        inputs.club = player->club.value_or(QString());
        if (player->eventType) {
            inputs.eventName = training::eventFullName(*player->eventType);
        }
    }
    inputs.patterns = state.releasePatterns.value_or(biometrics::ReleasePatterns {});
    inputs.scoreDisplay = state.scoreDisplay;
    inputs.blink = state.blinkTimingTable;
    inputs.recovery = state.recoveryTable;
    inputs.focus = state.focusConsistencyTable;
    inputs.elevation = state.heartRateElevationTable;
    inputs.heartbeat = state.releaseVsHeartbeatTable;
    inputs.everyShot = state.everyShotRows;
    // Focus insights go in before heart insights, and the report receives the observations in this
    // order.
    if (state.sessionFocus) {
        for (const biometrics::BiometricInsight& insight : state.sessionFocus->focusInsights) {
            inputs.observations.append({ insight.title, insight.text });
        }
    }
    for (const biometrics::BiometricInsight& insight : state.heartInsights) {
        inputs.observations.append({ insight.title, insight.text });
    }
    return inputs;
}

void shareVelorinSessionPdf(const VelorinSummaryInputs& inputs, const QList<ChartImage>& charts,
    const QList<QByteArray>& stills, int sessionShotCount, const std::shared_ptr<shell::SystemActions>& actions,
    const QWidget* context)
{
    const QByteArray pdf = buildVelorinSessionPdf(inputs, charts, stills, sessionShotCount);
    const QString path = QDir(Paths::temporary()).filePath(kVelorinPdfName);
    writeExportedFile(path, pdf);
    try {
        match_report::shareFiles(actions, { path }, QString(), kVelorinPdfName, std::nullopt, context);
    } catch (...) {
        // A document that was not handed on is not left behind in the temporary folder.
        QFile::remove(path);
        // Passes the same exception on after the clean-up, so that exportVelorinSessionPdf can
        // report it.
        throw;
    }
}

// The parameters are taken by value because the coroutine goes on after the caller's expression
// has ended. The QPointer turns null if the screen is destroyed in the meantime.
QCoro::Task<> exportVelorinSessionPdf(
    QPointer<biometrics::VelorinAnalysisScreen> screen, std::shared_ptr<shell::SystemActions> actions)
{
    actions = shell::orDesktopSystemActions(std::move(actions));
    if (!screen || !screen->state().releasePatterns) {
        co_return;
    }
    try {
        // The screen may close during a pause; the pass works on its own copies.
        const VelorinSummaryInputs inputs = velorinSummaryInputsOf(*screen);
        const biometrics::VelorinAnalysisState state = screen->state();
        const QList<training::Series> series = screen->args().series;
        const QList<ChartImage> charts = buildVelorinCharts(state, series);
        co_await letTheScreenBreathe();
        const QList<QByteArray> stills = renderShotStills(state.filmData);
        co_await letTheScreenBreathe();
        // Counted from the film and not from the stills, which stop at 60: a session of 80 shots
        // passes 60 pictures and the number 80, and the report can then say how many are shown.
        const int shotCount = state.filmData ? int(state.filmData->shots().size()) : 0;
        shareVelorinSessionPdf(inputs, charts, stills, shotCount, actions, screen);
    } catch (const std::exception& error) {
        // Tested again because the screen may have closed during a pause; in that case the failure
        // is not shown anywhere.
        if (screen && screen->isVisible()) {
            if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(screen)) {
                messenger->showSnackBar(
                    QStringLiteral("PDF export failed: ") + QString::fromUtf8(error.what()), QColor(0x32, 0x32, 0x32), 4000);
            }
        }
    }
}

void registerVelorinSessionPdf(shell::ServiceLocator& locator, biometrics::VelorinAnalysisExtras& extras)
{
    // Filled before the registry holds the system actions; each export finds them there.
    extras.sessionPdf = [&locator](QPointer<biometrics::VelorinAnalysisScreen> screen) {
        return exportVelorinSessionPdf(screen, shell::registeredSystemActions(locator));
    };
}

} // namespace tarvex::reports
