/*
 * Shows one player's analysis page and turns its figures into PDF input. Each load passes through
 * prepareLoad(), which readies the coach, and analyse(), whose returned closure stores the coach's
 * summary. rebuild() then empties the body and has it filled again from the current members, so
 * filters, loading, errors and results share one drawing path. The exports and openSession() are
 * coroutines: the screen can be destroyed while they wait, so code that resumes and still needs it
 * checks a QPointer first.
 */
#include "analysis/ui/player_analysis_screen.h"

#include "analysis/analysis_documents.h"
#include "analysis/analysis_labels.h"
#include "analysis/analysis_service.h"
#include "analysis/chart_images.h"
#include "analysis/coach_summary.h"
#include "analysis/coaching/mentorix_service.h"
#include "analysis/headband_reads.h"
#include "analysis/session_statistics.h"
#include "analysis/ui/analysis_chip_row.h"
#include "analysis/ui/analysis_pdf_export.h"
#include "analysis/ui/analysis_section_views.h"
#include "analysis/ui/analysis_session_row.h"
#include "analysis/ui/analysis_summary_tile.h"
#include "analysis/ui/compare_sessions_panel.h"
#include "analysis/ui/shot_placement_views.h"
#include "platform/debug_log.h"
#include "platform/decimal_text.h"
#include "players/player_labels.h"
#include "players/ui/match_report_slot.h"
#include "shell/ui/dark_palette.h"
#include "shell/ui/navigator.h"
#include "shell/ui/section_card.h"
#include "training/event_rules.h"
#include "training/session_repository.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace tarvex::analysis
{

namespace
{

// Rows listed per status group; the rest are only counted in a line below them.
constexpr int kGroupRows = 20;
constexpr int kGridGap = 8;

// Goes by the mode of a single session, unlike decimalDisplay(), which goes by the player. A
// report opened from here can therefore use another scoring than the tiles on this page.
bool reportUsesDecimal(training::MatchMode mode)
{
    using training::MatchMode;
    return mode == MatchMode::finals || mode == MatchMode::txFinalsComp || mode == MatchMode::shadowFinals;
}

} // namespace

// The mode filter passed in is ignored: this screen starts with all modes. The filter is set
// before reload(), so it is in place when the first load begins.
PlayerAnalysisScreen::PlayerAnalysisScreen(const players::Player& player, AnalysisModeFilter /*modeFilter*/,
    AnalysisScreenServices services, QWidget* parent)
    : AnalysisScreen(player, std::move(services), parent)
{
    setObjectName(QStringLiteral("playerAnalysisScreen"));
    const AnalysisPage page = buildAnalysisPage(this, QStringLiteral("playerAnalysisBack"));
    QWidget* bar = page.bar;
    QHBoxLayout* barRow = page.barRow;
    auto* title = analysisText(m_player.name + QStringLiteral(" — Analysis"), QStringLiteral("playerAnalysisTitle"),
        shell::darkPalette.text, 15, true, bar);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    barRow->addWidget(title, 1);
    usePage(page, QStringLiteral("playerAnalysis"), QStringLiteral("Export PDF"));
    // Stays disabled until rebuild() finds a finished load with a summary.
    m_export->setEnabled(false);
    m_modeFilter = AnalysisModeFilter::all;
    reload();
}

// Rebuilds only when the width crosses a column threshold. rebuild() stores the new count, so
// further resizing within the same band leaves the widgets alone.
void PlayerAnalysisScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (columnsForWidth() != m_columns) {
        rebuild();
    }
}

// Measures the whole window, not this widget: 599 gives 2 columns, 600 to 1199 give 3, and 1200
// gives 4. The result must never be 0, because buildSummaryGrid() divides by it.
int PlayerAnalysisScreen::columnsForWidth() const
{
    const int width = window()->width();
    return width < 600 ? 2 : width < 1200 ? 3 : 4;
}

// Decided by the player's primary event alone, so one setting covers the whole page whatever
// sessions are listed.
bool PlayerAnalysisScreen::decimalDisplay() const
{
    return players::primaryEventType(m_player) == training::EventType::airRifle10m;
}

// Drops the coach of the previous load before asking for a new one. A standard exception from the
// provider or from its initialisation is logged and goes no further, so trouble with the coach
// does not stop the load.
QCoro::Task<> PlayerAnalysisScreen::prepareLoad()
{
    m_coachService.reset();
    try {
        // The local pointer keeps the service alive across the await, even if another load resets
        // the member meanwhile.
        const std::shared_ptr<MentorixService> coach = m_services.coach();
        m_coachService = coach;
        co_await coach->initMentorixService();
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("Mentorix: dashboard init failed - %1").arg(QString::fromUtf8(error.what())));
    }
}

QCoro::Task<std::function<void()>> PlayerAnalysisScreen::analyse(
    const QList<SessionAnalysis>& sessions, bool /*useDecimal*/)
{
    // The summary is computed here, but m_coach changes only when the returned closure is run;
    // until then the page keeps the earlier text. The service pointer is null if the provider
    // threw in prepareLoad().
    co_return [this, coach = coachSummary(m_coachService.get(), m_player, sessions)] { m_coach = coach; };
}

void PlayerAnalysisScreen::rebuild()
{
    clearAnalysisLayout(m_bodyLayout);
    // Follows the load state on every rebuild, so the button cannot stay enabled from an earlier
    // result while a new load runs.
    m_export->setEnabled(!m_loading && !m_error && m_summary.has_value());
    // Must be stored before the content is built: the summary grid places its tiles by this count,
    // and resizeEvent() compares against it.
    m_columns = columnsForWidth();
    showScrolledContent(QStringLiteral("playerAnalysis"));
}

void PlayerAnalysisScreen::buildContent(QVBoxLayout* column)
{
    QWidget* parent = column->parentWidget();
    // Added ahead of the early returns below, so the filters stay within reach while loading,
    // after an error and when a filter matches nothing.
    addFilterBars(column);
    // Tested before the error, so an error still held during a retry is not shown in place of the
    // loading text.
    if (m_loading) {
        column->addWidget(analysisText(QStringLiteral("Loading…"), QStringLiteral("playerAnalysisLoading"),
            shell::darkPalette.mutedText, 11, false, parent));
        return;
    }
    if (m_error) {
        column->addSpacing(30);
        addAnalysisErrorView(column, *m_error, QStringLiteral("playerAnalysisRetry"), [this] { reload(); });
        return;
    }
    if (m_sessions.isEmpty()) {
        column->addWidget(analysisText(QStringLiteral("No sessions yet for this filter"), QStringLiteral("emptyText"),
            shell::darkPalette.mutedText, 11, false, parent));
        return;
    }
    // From here on there is at least one session and no load or error pending. The distributions
    // and extremes below are computed afresh from m_sessions on every build, so they cannot lag
    // behind the list.
    column->addWidget(buildSummaryGrid());
    column->addWidget(new shell::SectionCard(QStringLiteral("Sessions"),
        analysisSectionIcon(shell::KitIcon::list), buildSessionGroups(), true, parent));
    column->addWidget(
        new shell::SectionCard(QStringLiteral("Score Trends"), analysisSectionIcon(shell::KitIcon::chart),
            scoreTrendsView(m_sessions, ringDistribution(m_sessions), 3), false, parent));
    column->addWidget(
        new shell::SectionCard(QStringLiteral("Shot Placement"), analysisSectionIcon(shell::KitIcon::grain),
            shotPlacementView(m_sessions, clockDistribution(m_sessions), players::primaryEventType(m_player)),
            false, parent));
    column->addWidget(new shell::SectionCard(QStringLiteral("Timing & Rhythm"),
        analysisSectionIcon(shell::KitIcon::timer), timingRhythmView(m_sessions), false, parent));
    column->addWidget(new shell::SectionCard(QStringLiteral("Series & Fatigue"),
        analysisSectionIcon(shell::KitIcon::batteryLow),
        seriesFatigueView(m_positions, findSeriesExtremes(m_sessions, decimalDisplay())), false, parent));
    column->addWidget(new shell::SectionCard(QStringLiteral("Practice vs Competition"),
        analysisSectionIcon(shell::KitIcon::compareArrows), practiceVsCompetitionView(m_sessions), false,
        parent));
    column->addWidget(new shell::SectionCard(QStringLiteral("Coach"),
        analysisSectionIcon(shell::KitIcon::psychology), coachSectionView(m_coach), false, parent));
    column->addWidget(compareSessionsCard(parent, shell::KitIcon::compare));
}

QWidget* PlayerAnalysisScreen::buildSummaryGrid()
{
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("playerAnalysisSummary"));
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kGridGap);
    // Without a summary the tiles fall back to a default one, so the grid can be built in any
    // state.
    const AnalysisSummary s = m_summary.value_or(AnalysisSummary {});
    const int decimals = decimalDisplay() ? 1 : 0;
    QString trend;
    shell::KitIcon trendIcon = shell::KitIcon::arrowRight;
    switch (s.trend) {
    case ScoreTrend::improving:
        trend = QStringLiteral("Improving ↗");
        trendIcon = shell::KitIcon::trendingUp;
        break;
    case ScoreTrend::stable:
        trend = QStringLiteral("Stable →");
        trendIcon = shell::KitIcon::arrowRight;
        break;
    case ScoreTrend::declining:
        trend = QStringLiteral("Declining ↘");
        trendIcon = shell::KitIcon::trendingDown;
        break;
    }
    // The list order is the order on the grid. The date under the personal best is formatted with
    // the English locale whatever the system language, and is left empty when there is no best
    // date.
    const QList<AnalysisSummaryTile*> tiles {
        new AnalysisSummaryTile(
            QStringLiteral("Sessions"), QString::number(s.sessionCount), {}, shell::KitIcon::list),
        new AnalysisSummaryTile(QStringLiteral("Avg Score"), fixedDecimalText(s.averageScore, decimals), {},
            shell::KitIcon::average),
        new AnalysisSummaryTile(QStringLiteral("Personal Best"), fixedDecimalText(s.bestScore, decimals),
            s.bestDate ? QLocale(QLocale::English).toString(s.bestDate->date(), QStringLiteral("MMM d, yyyy"))
                       : QString(),
            shell::KitIcon::trophy),
        new AnalysisSummaryTile(QStringLiteral("Trend"), trend, {}, trendIcon),
        new AnalysisSummaryTile(QStringLiteral("Inner-10 Rate"),
            fixedDecimalText(s.innerTenRate, 1) + QStringLiteral("%"), {}, shell::KitIcon::targetCross),
        new AnalysisSummaryTile(
            QStringLiteral("Total Shots"), QString::number(s.totalShots), {}, shell::KitIcon::grain),
        new AnalysisSummaryTile(QStringLiteral("Completion %"),
            fixedDecimalText(s.completionRate, 0) + QStringLiteral("%"), {}, shell::KitIcon::checkCircle),
    };
    // The tiles are made without a parent and handed to the grid here. Placement runs row by row:
    // with 3 columns the seventh tile, i = 6, lands in row 2, column 0; with 4 columns it lands in
    // row 1, column 2.
    for (int i = 0; i < tiles.size(); ++i) {
        tiles[i]->setParent(grid);
        layout->addWidget(tiles[i], i / m_columns, i % m_columns);
    }
    // Equal stretch shares out spare width evenly among the columns.
    for (int c = 0; c < m_columns; ++c) {
        layout->setColumnStretch(c, 1);
    }
    return grid;
}

// Sorts the sessions once and then picks each status out of that list, so every group keeps the
// newest-first order. The groups appear in the fixed order of the table below, not by date.
QWidget* PlayerAnalysisScreen::buildSessionGroups()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("sessionGroups"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(10, 0, 10, 10);
    column->setSpacing(6);
    const QList<SessionAnalysis> ordered = newestFirst(m_sessions);
    const bool decimals = decimalDisplay();
    QPointer<PlayerAnalysisScreen> self(this);
    const QList<QPair<AnalysisSessionStatus, QString>> groups { { AnalysisSessionStatus::completed, QStringLiteral("Completed") },
        { AnalysisSessionStatus::unfinished, QStringLiteral("Unfinished") },
        { AnalysisSessionStatus::practice, QStringLiteral("Practice") } };
    for (const auto& [status, title] : groups) {
        QList<SessionAnalysis> members;
        for (const SessionAnalysis& session : ordered) {
            if (session.status == status) {
                members.append(session);
            }
        }
        // An empty group gets no heading either.
        if (members.isEmpty()) {
            continue;
        }
        auto* heading = analysisText(title, QStringLiteral("groupTitle_") + title, shell::darkPalette.text, 11, true, box);
        heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        column->addWidget(heading);
        for (qsizetype i = 0; i < std::min<qsizetype>(members.size(), kGroupRows); ++i) {
            // Copied for the callback, which runs long after the members list is gone. The task
            // openSession() returns is dropped there; a QCoro task starts at once and runs on
            // without it.
            const QString id = members[i].sessionId;
            column->addWidget(new AnalysisSessionRow(members[i], decimals, [self, id] {
                if (self) {
                    self->openSession(id);
                }
            }));
        }
        // With 23 sessions in a group, 20 rows are shown, followed by "+3 more".
        if (members.size() > kGroupRows) {
            auto* more = analysisText(QStringLiteral("+%1 more").arg(members.size() - kGroupRows),
                QStringLiteral("groupMore_") + title, shell::darkPalette.mutedText, 10, false, box);
            column->addWidget(more);
        }
    }
    return box;
}

// Takes the id by value so that it lives in the coroutine's own frame across the await.
QCoro::Task<> PlayerAnalysisScreen::openSession(QString sessionId)
{
    QPointer<PlayerAnalysisScreen> self(this);
    auto sessions = m_services.sessions();
    const std::optional<training::Session> session = co_await sessions->getSession(sessionId);
    // The screen may have been closed during the lookup, or the session may not be found; both end
    // quietly. No member may be read before this check.
    if (!self || !session) {
        co_return;
    }
    players::ui::MatchReportRequest request = matchReportRequest(*session);
    request.generation = 2;
    request.targetType = session->targetType;
    request.decimalScoring = reportUsesDecimal(session->matchType);
    request.player = m_player;
    request.eventType
        = training::sessionEventType(session->eventType, session->targetType, players::primaryEventType(m_player));
    // Without a navigator nothing opens. The shared pointer holds the report pages for the
    // duration of the call, which receives only a raw pointer, null when no provider is set.
    if (shell::Navigator* nav = shell::Navigator::of(this)) {
        const std::shared_ptr<const players::ui::MatchReportPages> reports
            = m_services.reports ? m_services.reports() : nullptr;
        players::ui::openMatchReport(*nav, reports.get(), request);
    }
}

QCoro::Task<> PlayerAnalysisScreen::exportReport()
{
    // Checked before the biometrics are loaded and again afterwards, since the summary is
    // dereferenced only after that wait.
    if (!m_summary) {
        co_return;
    }
    QPointer<PlayerAnalysisScreen> self(this);
    const training::EventType event = players::primaryEventType(m_player);
    const PlayerBiometrics biometrics = co_await loadPlayerBiometrics(m_sessions, m_player.id, event,
        storedSessionLookup(), m_services.biometrics ? m_services.biometrics() : nullptr);
    // A reload meanwhile may have cleared the figures.
    if (!self || !m_summary) {
        co_return;
    }
    // The members are read after the wait and without another await until the inputs are complete,
    // so the summary, distributions and coach text belong to the same state.
    const bool useDecimal = decimalDisplay();
    AnalysisPdfInputs inputs = reportInputs(players::eventTypeDisplayName(event), useDecimal);
    inputs.summary = *m_summary;
    inputs.clock = clockDistribution(m_sessions);
    inputs.rings = ringDistribution(m_sessions);
    inputs.extremes = findSeriesExtremes(m_sessions, useDecimal);
    // Drawn from the distribution just stored, so picture and figures agree; inputs.clock has to
    // be filled first.
    inputs.clockImage = clockChartImage(inputs.clock);
    inputs.coach = m_coach;
    inputs.biometricSummary = analysisBiometricSummary(m_sessions, biometrics.blinks);
    inputs.biometricRows = biometrics.rows;
    inputs.biometricVerdicts = verdictTexts(biometrics.bundle);
    co_await exportAnalysisReportPdf(
        this, m_services.documents, std::move(inputs), m_services.actions ? m_services.actions() : nullptr);
}

// Works on the chosen sessions alone and does not need m_summary. The list is owned by the
// coroutine and moved on to the exporter.
QCoro::Task<> PlayerAnalysisScreen::exportComparison(QList<SessionAnalysis> chosen)
{
    // The profile's comparison names no coach.
    co_await exportComparisonPdf(this, m_services.documents, m_player,
        players::eventTypeDisplayName(players::primaryEventType(m_player)), decimalDisplay(),
        std::move(chosen), m_services.actions ? m_services.actions() : nullptr);
}

} // namespace tarvex::analysis

#include "moc_player_analysis_screen.cpp"
