/*
 * Opens the analysis screen for one stored session, after finding out which recording belongs to
 * it. The constructor takes one of three paths: no headband data, a recording id already in the
 * request, or a lookup behind a waiting page. All three end in showScreen, which puts the screen
 * into the route's layout and emits screenShown. The registered factory makes a new route for each
 * request.
 */
#include "biometrics/ui/analysis/velorin_analysis_route.h"

#include "biometrics/data/biometric_data_reader.h"
#include "biometrics/ui/analysis/analysis_page_parts.h"
#include "biometrics/ui/analysis/velorin_analysis_screen.h"
#include "players/ui/match_report_slot.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "storage/database_helper.h"

#include <QCoroTask>

#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace tarvex::biometrics
{

namespace
{

// Both parameters are taken by value, because the coroutine outlives the call and references could
// dangle once it suspends. A failed lookup falls back to the session's own id, so the analysis
// still opens.
QCoro::Task<QString> resolveRecording(
    std::shared_ptr<SessionBiometricsReader> reader, QString sessionId)
{
    try {
        co_return co_await reader->resolveSessionId(sessionId);
    } catch (const std::exception&) {
    }
    co_return sessionId;
}

} // namespace

VelorinAnalysisRoute::VelorinAnalysisRoute(players::ui::VelorinAnalysisRequest request,
    QPointer<storage::DatabaseHelper> helper, VelorinSessionPdfExport exportPdf, QWidget* parent)
    : QWidget(parent)
    , m_request(std::move(request))
    , m_helper(std::move(helper))
    , m_exportPdf(std::move(exportPdf))
{
    setObjectName(QStringLiteral("velorinAnalysisRoute"));
    useAnalysisPageBackground(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without headband data there is nothing to find, and the page reads nothing at all.
    if (!m_request.sessionHasHeadbandData) {
        // On this path and the next one the screen exists before the constructor returns. No one
        // can be connected to screenShown yet, so a caller finds the screen through screen().
        showScreen(m_request.sessionId);
        return;
    }
    if (!m_request.recordingId.isEmpty()) {
        showScreen(m_request.recordingId);
        return;
    }
    m_waiting = new QWidget(this);
    auto* waiting = new QVBoxLayout(m_waiting);
    QProgressBar* bar = analysisBusyIndicator(QColor(0xFF, 0x98, 0x00), QStringLiteral("velorinRouteProgress"), m_waiting);
    waiting->addStretch();
    waiting->addWidget(bar, 0, Qt::AlignCenter);
    waiting->addStretch();
    layout->addWidget(m_waiting);
    const QString playerId = m_request.player ? m_request.player->id : QString();
    // Found on the next turn of the loop, so the waiting page is drawn first.
    QTimer::singleShot(0, this, [this, playerId] {
        auto reader = std::make_shared<SessionBiometricsReader>(m_helper, playerId);
        // With this as the context, the result is dropped if the route is closed before the lookup
        // ends.
        QCoro::connect(resolveRecording(reader, m_request.sessionId), this, [this, reader](const QString& id) { showScreen(id); });
    });
}

void VelorinAnalysisRoute::showScreen(const QString& biometricSessionId)
{
    // The waiting page exists on the lookup path alone. It is deleted later, from the event loop,
    // and the pointer is cleared at once.
    if (m_waiting) {
        m_waiting->deleteLater();
        m_waiting = nullptr;
    }
    const QString playerId = m_request.player ? m_request.player->id : QString();
    VelorinAnalysisArgs args { biometricSessionId, m_request.sessionId, m_request.series, m_request.player,
        m_request.sessionHasHeadbandData, m_helper, std::make_shared<BiometricDataReader>(m_helper, playerId),
        m_exportPdf };
    m_screen = new VelorinAnalysisScreen(std::move(args), this);
    layout()->addWidget(m_screen);
    Q_EMIT screenShown();
}

void registerVelorinAnalysisScreens(
    shell::ServiceLocator& locator, players::ui::MatchReportPages& pages, const VelorinAnalysisExtras& extras)
{
    // The route's factory: the database helper is registered after the builder is put in, and the
    // extras may be filled after it too.
    pages.velorinAnalysis
        = [&locator, &extras](const players::ui::VelorinAnalysisRequest& request) -> QWidget* {
        // Looked up anew at each opening. The route holds the helper through a QPointer and so
        // doesn't keep it alive.
        auto helper = shell::lookupIfRegistered<storage::DatabaseHelper>(locator);
        return new VelorinAnalysisRoute(
            request, QPointer<storage::DatabaseHelper>(helper.get()), extras.sessionPdf);
    };
}

} // namespace tarvex::biometrics

#include "moc_velorin_analysis_route.cpp"
