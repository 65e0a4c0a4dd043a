/*
 * Loads a player's session analyses without blocking, keeps the results and rebuilds the view from
 * them. The filter setters, F5 and the refresh action lead to reload(), which starts load(); that
 * coroutine shows the loading state, awaits the data and then shows either results or an error.
 * Loads can overlap, so each takes a number and gives way once m_loadNumber has moved on.
 * usePage() has to run before showScrolledContent(), which builds into the body that it stores.
 * The remaining methods turn the loaded sessions into filter bars, a comparison card and report
 * inputs.
 */
#include "analysis/ui/analysis_screen.h"

#include "analysis/analysis_labels.h"
#include "analysis/analysis_service.h"
#include "analysis/chart_images.h"
#include "analysis/session_statistics.h"
#include "analysis/ui/analysis_section_views.h"
#include "analysis/ui/compare_sessions_panel.h"
#include "platform/debug_log.h"
#include "shell/ui/dark_palette.h"
#include "shell/ui/section_card.h"
#include "training/session.h"
#include "training/session_repository.h"

#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace tarvex::analysis
{

namespace
{

// The services live in the coroutine's own frame.
QCoro::Task<std::optional<training::Session>> readStoredSession(AnalysisScreenServices services, QString id)
{
    // Both an unset check and one that answers no count as having no session store; the caller
    // gets nullopt instead of an error.
    if (!services.hasSessions || !services.hasSessions()) {
        co_return std::nullopt;
    }
    co_return co_await services.sessions()->getSession(id);
}

} // namespace

// Starts no load; the screen has data only after reload() or one of the setters that call it.
AnalysisScreen::AnalysisScreen(
    const players::Player& player, AnalysisScreenServices services, QWidget* parent)
    : QWidget(parent)
    , m_player(player)
    , m_services(std::move(services))
{
}

void AnalysisScreen::keyPressEvent(QKeyEvent* event)
{
    // F5 is consumed here. Other keys go to the base class, which lets them travel on to the
    // parent widget.
    if (event->key() == Qt::Key_F5) {
        reload();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Reloads even when the filter is unchanged, so choosing the same one again works as a refresh.
void AnalysisScreen::setModeFilter(AnalysisModeFilter filter)
{
    m_modeFilter = filter;
    reload();
}

// Stores the range without loading; the next load() reads it.
void AnalysisScreen::setCustomRange(const shell::DateRange& range)
{
    m_customRange = range;
}

void AnalysisScreen::setPeriod(AnalysisPeriod period)
{
    m_period = period;
    reload();
}

void AnalysisScreen::reload()
{
    // The returned task is dropped on purpose of not waiting: a QCoro task starts at once and runs
    // on after its handle is gone. Errors from the loading step are handled inside load().
    load();
}

QCoro::Task<> AnalysisScreen::prepareLoad()
{
    // Finishes at once. load() awaits this after copying its settings, so a period, range or
    // filter changed in here would not reach the load that is waiting.
    co_return;
}

QCoro::Task<> AnalysisScreen::load()
{
    // The screen can be destroyed during any await below, so self has to be tested before a member
    // is read, m_loadNumber included.
    QPointer<AnalysisScreen> self(this);
    // If load 4 is waiting when F5 starts load 5, load 4 resumes, finds 4 != 5 and returns; load 5
    // is left to clear m_loading.
    const int number = ++m_loadNumber;
    m_loading = true;
    m_error.reset();
    // Shows the loading state, with the old error cleared, before the first await.
    rebuild();
    // The settings are copied before the awaits, so one load works with one set of values even if
    // the user changes a filter meanwhile.
    const QString playerId = m_player.id;
    const AnalysisPeriod period = m_period;
    const CustomBounds bounds = customBounds(m_period, m_customRange);
    const AnalysisModeFilter filter = m_modeFilter;
    const bool useDecimal = decimalDisplay();
    // The figures are those of the event the title names; another event's sessions have their own.
    const training::EventType event = players::primaryEventType(m_player);
    co_await prepareLoad();
    if (!self || number != m_loadNumber) {
        co_return;
    }
    try {
        // Held in a local so that the service outlives the awaited call.
        auto service = m_services.analyses();
        QList<SessionAnalysis> sessions
            = co_await service->loadSessionAnalyses(playerId, period, bounds.start, bounds.end, filter, event);
        // A load overtaken by a newer one, or finishing after the screen closed, changes nothing.
        if (!self || number != m_loadNumber) {
            co_return;
        }
        m_summary = summarizeAnalyses(sessions, useDecimal);
        m_positions = seriesPositionStats(sessions, useDecimal);
        // analyse() hands back a function that stores its results instead of storing them itself.
        // It runs after the next check, so an overtaken load does not put its analysis in place.
        // It must not be empty: calling an empty std::function throws, and the load would end as
        // an error.
        const std::function<void()> keep = co_await analyse(sessions, useDecimal);
        if (!self || number != m_loadNumber) {
            co_return;
        }
        keep();
        // Moved last, as the steps above still read the list; rebuild() then finds the sessions in
        // place and loading off.
        m_sessions = std::move(sessions);
        m_loading = false;
        rebuild();
    } catch (const std::exception& error) {
        // A failed load is shown, not left as a spinner that never stops.
        debugPrint(QStringLiteral("Analysis load error: %1").arg(QString::fromUtf8(error.what())));
        // The error is logged in either case, but an overtaken load must not replace the newer
        // one's state with its own failure.
        if (!self || number != m_loadNumber) {
            co_return;
        }
        m_loading = false;
        m_error = QString::fromUtf8(error.what());
        rebuild();
    }
}

// Stores the body and layout that showScrolledContent() uses, and the export control that the bar
// returns.
void AnalysisScreen::usePage(const AnalysisPage& page, const QString& key, const QString& exportTip)
{
    m_export = addAnalysisBarActions(
        page, key, exportTip, [this] { reload(); }, [this] { exportReport(); });
    m_body = page.body;
    m_bodyLayout = page.bodyLayout;
}

// Adds a new scroll area to the body and fills it through buildContent(). It does not clear what
// the body already holds.
void AnalysisScreen::showScrolledContent(const QString& key)
{
    auto* scroll = new QScrollArea(m_body);
    scroll->setObjectName(key + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setObjectName(key + QStringLiteral("Content"));
    // The selector must match the object name set above. Naming the widget keeps the background
    // from spreading to the child widgets, as a bare rule would.
    content->setStyleSheet(
        QStringLiteral("#%1Content { background: %2; }").arg(key, shell::darkPalette.background.name()));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(10);
    buildContent(column);
    // Keeps the sections at the top when they are shorter than the view.
    column->addStretch(1);
    scroll->setWidget(content);
    m_bodyLayout->addWidget(scroll);
}

void AnalysisScreen::addFilterBars(QVBoxLayout* column)
{
    // The callbacks hold a QPointer, so one that fires after the screen is gone does nothing.
    QPointer<AnalysisScreen> self(this);
    addAnalysisFilterBars(
        column, m_period, m_customRange, m_modeFilter,
        [self](AnalysisPeriod period) {
            if (self) {
                self->setPeriod(period);
            }
        },
        [self](shell::DateRange range) {
            if (self) {
                self->setCustomRange(range);
            }
        },
        [self](AnalysisModeFilter filter) {
            if (self) {
                self->setModeFilter(filter);
            }
        },
        m_services.actions ? m_services.actions() : nullptr);
}

// The panel is built from m_sessions as it stands now, so sessions from a later load need a new
// card.
QWidget* AnalysisScreen::compareSessionsCard(QWidget* parent, shell::KitIcon icon)
{
    QPointer<AnalysisScreen> self(this);
    return new shell::SectionCard(QStringLiteral("Compare Sessions"), analysisSectionIcon(icon),
        new CompareSessionsPanel(
            m_sessions, players::primaryEventType(m_player), decimalDisplay(), m_compareSelection,
            [self](const QList<SessionAnalysis>& chosen) {
                if (self) {
                    self->exportComparison(chosen);
                }
            },
            parent),
        false, parent);
}

// Draws on the last loaded sessions and positions, and renders the trend image anew on each call.
// The coach name is not set here.
AnalysisPdfInputs AnalysisScreen::reportInputs(const QString& eventCode, bool useDecimal) const
{
    AnalysisPdfInputs inputs;
    inputs.playerName = m_player.name;
    inputs.photoPath = m_player.photoPath;
    inputs.club = m_player.club;
    inputs.eventCode = eventCode;
    inputs.eventType = players::primaryEventType(m_player);
    inputs.useDecimal = useDecimal;
    inputs.analyses = m_sessions;
    inputs.positions = m_positions;
    inputs.groupSizeTrendImage = groupSizeTrendImage(m_sessions);
    return inputs;
}

SessionLookup AnalysisScreen::storedSessionLookup() const
{
    // Captures a copy of the services instead of the screen, so the lookup still works after the
    // screen closes.
    return [services = m_services](QString id) { return readStoredSession(services, std::move(id)); };
}

players::ui::MatchReportRequest AnalysisScreen::matchReportRequest(const training::Session& session)
{
    players::ui::MatchReportRequest request;
    request.sessionId = session.id;
    request.series = session.series;
    request.totalScore = session.totalScore;
    request.totalDecimalScore = session.totalDecimalScore;
    request.startTime = session.startTime;
    // The label, mode and expected shot count all come from the same match type, so they cannot
    // disagree within a request.
    request.modeLabel = sessionModeLabel(session.matchType);
    request.duration = session.duration;
    request.includedPrepTime = session.includedPrepTime;
    request.includedSightingTime = session.includedSightingTime;
    request.matchMode = session.matchType;
    request.expectedShots = expectedShotCount(session.matchType);
    return request;
}

} // namespace tarvex::analysis

#include "moc_analysis_screen.cpp"
