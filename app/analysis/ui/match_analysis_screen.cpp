/*
 * Turns a player's loaded sessions into a page of summary tiles, section cards and a comparison,
 * and opens or exports what the page shows. The constructor builds the bar and starts the load;
 * analyse works out the figures, and rebuild then shows the loading text, the error or the
 * content, in that order of precedence. Slow work runs in coroutines that hold a guarded pointer
 * to the screen and test it after a wait before touching members again. Whether scores are decimal
 * is asked of one method, so tiles, sections and exports agree.
 */
#include "analysis/ui/match_analysis_screen.h"

#include "analysis/analysis_documents.h"
#include "analysis/analysis_labels.h"
#include "analysis/analysis_service.h"
#include "analysis/biometric_sources.h"
#include "analysis/chart_images.h"
#include "analysis/headband_reads.h"
#include "analysis/session_statistics.h"
#include "analysis/ui/analysis_chip_row.h"
#include "analysis/ui/analysis_pdf_export.h"
#include "analysis/ui/analysis_section_views.h"
#include "analysis/ui/analysis_session_row.h"
#include "analysis/ui/analysis_summary_tile.h"
#include "analysis/ui/biometrics_section_view.h"
#include "analysis/ui/compare_sessions_panel.h"
#include "analysis/ui/shot_placement_views.h"
#include "platform/debug_log.h"
#include "platform/decimal_text.h"
#include "players/player_labels.h"
#include "players/player_repository.h"
#include "players/ui/match_report_slot.h"
#include "shell/ui/dark_palette.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/section_card.h"
#include "shell/ui/side_scroll_area.h"
#include "storage/database_helper.h"
#include "training/event_rules.h"
#include "training/session_repository.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace tarvex::analysis
{

namespace
{

constexpr int kEmptyIconSize = 48;

// The longest overview list; more sessions than this bring up the button that opens the full list.
constexpr int kOverviewRows = 20;

// Month, day, year without leading zeros, so the fifth of March starts with 3/5 in any locale.
QString usDate(const QDateTime& time)
{
    const QDate day = time.date();
    return QStringLiteral("%1/%2/%3").arg(day.month()).arg(day.day()).arg(day.year());
}

} // namespace

MatchAnalysisScreen::MatchAnalysisScreen(const players::Player& player, AnalysisModeFilter /*modeFilter*/,
    AnalysisScreenServices services, QWidget* parent)
    : AnalysisScreen(player, std::move(services), parent)
{
    setObjectName(QStringLiteral("matchAnalysisScreen"));
    // The page comes first because the titles are children of its bar; usePage takes it over once
    // they are in place.
    const AnalysisPage page = buildAnalysisPage(this, QStringLiteral("matchAnalysisBack"));
    QWidget* bar = page.bar;
    bar->setObjectName(QStringLiteral("matchAnalysisBar"));
    QHBoxLayout* barRow = page.barRow;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto* title = analysisText(QStringLiteral("Match Analysis"), QStringLiteral("matchAnalysisTitle"),
        shell::darkPalette.text, 15, true, bar);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const training::EventType event = players::primaryEventType(m_player);
    auto* subtitle = analysisText(m_player.name + QStringLiteral(" • ") + players::eventShortCode(event),
        QStringLiteral("matchAnalysisSubtitle"), shell::darkPalette.mutedText, 10, false, bar);
    subtitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->addWidget(title);
    titles->addWidget(subtitle);
    // The stretch of 1 gives the titles the bar's spare width.
    barRow->addLayout(titles, 1);
    usePage(page, QStringLiteral("matchAnalysis"), QStringLiteral("Export PDF Report"));
    // Hidden until rebuild finds something to export.
    m_export->setVisible(false);

    // The opener's mode filter is not read: the screen always starts on All.
    m_modeFilter = AnalysisModeFilter::all;
    // Last, since the load and the rebuilds read the mode filter and the page set up above.
    reload();
}

// Depends on the mode filter as well as the event, so a change of filter may change the unit of
// every score on the page. Callers ask anew at each build and do not keep the answer.
bool MatchAnalysisScreen::decimalDisplay() const
{
    return matchAnalysisUsesDecimal(players::primaryEventType(m_player), m_modeFilter);
}

// The figures that need only the sessions are stored at once, before the first wait. The
// biometrics are loaded and handed back as a function that stores them, which leaves it to the
// caller whether and when to apply the result. The sessions come by reference, so the list must
// outlive the task.
QCoro::Task<std::function<void()>> MatchAnalysisScreen::analyse(
    const QList<SessionAnalysis>& sessions, bool useDecimal)
{
    m_rings = ringDistribution(sessions);
    m_clock = clockDistribution(sessions);
    m_extremes = findSeriesExtremes(sessions, useDecimal);
    // Emptied before the wait, so that the trend of an earlier load is not shown beside the new
    // sessions.
    m_biometrics = {};
    BiometricTrend biometrics
        = co_await loadBiometricTrend(sessions, m_player.id, players::primaryEventType(m_player),
            storedSessionLookup(), m_services.biometrics ? m_services.biometrics() : nullptr);
    // mutable lets the captured trend be moved out, which makes the function good for one call.
    co_return [this, trend = std::move(biometrics)]() mutable { m_biometrics = std::move(trend); };
}

// The body is cleared first and built again from the present state. Loading wins over an error,
// and an error over content, as each branch returns.
void MatchAnalysisScreen::rebuild()
{
    clearAnalysisLayout(m_bodyLayout);
    // The button needs a finished load without an error, at least one session and a summary; if
    // any of these is missing it is hidden.
    m_export->setVisible(!m_loading && !m_error && !m_sessions.isEmpty() && m_summary.has_value());
    if (m_loading) {
        m_bodyLayout->addWidget(analysisText(QStringLiteral("Loading…"), QStringLiteral("matchAnalysisLoading"),
            shell::darkPalette.mutedText, 11, false, m_body));
        return;
    }
    if (m_error) {
        auto* box = new QWidget(m_body);
        box->setObjectName(QStringLiteral("matchAnalysisError"));
        auto* column = new QVBoxLayout(box);
        // Equal stretches above and below keep the error in the middle of the page.
        column->addStretch(1);
        addAnalysisErrorView(column, *m_error, QStringLiteral("matchAnalysisRetry"), [this] { reload(); });
        column->addStretch(1);
        m_bodyLayout->addWidget(box);
        return;
    }
    showScrolledContent(QStringLiteral("matchAnalysis"));
}

// Adds the sections from top to bottom. The overview, the score trends and the other views read
// members that analyse and the load have already filled, so this runs only in the loaded state.
void MatchAnalysisScreen::buildContent(QVBoxLayout* column)
{
    QWidget* parent = column->parentWidget();
    // The filters come before the empty check, so a filter that leaves no session can still be
    // changed.
    addFilterBars(column);

    if (m_sessions.isEmpty()) {
        column->addSpacing(40);
        // A painted sign: a colour emoji would not take the grey.
        auto* icon = new QLabel(parent);
        icon->setObjectName(QStringLiteral("emptyIcon"));
        icon->setPixmap(shell::kitIcon(shell::KitIcon::chart, shell::darkPalette.mutedText, kEmptyIconSize)
                            .pixmap(kEmptyIconSize, kEmptyIconSize));
        icon->setAlignment(Qt::AlignCenter);
        column->addWidget(icon);
        column->addWidget(analysisText(QStringLiteral("No sessions found"), QStringLiteral("emptyTitle"),
            shell::darkPalette.text, 13, true, parent));
        column->addWidget(analysisText(QStringLiteral("Complete some matches to see analysis"),
            QStringLiteral("emptyText"), shell::darkPalette.mutedText, 10, false, parent));
        return;
    }
    buildSummaryCards(column);
    // Shared by the sections below, so they all show scores in the same unit as the tiles.
    const SectionStyle matchSections { true, decimalDisplay() };
    column->addWidget(new shell::SectionCard(QStringLiteral("Session Overview (%1)").arg(m_sessions.size()),
        analysisSectionIcon(shell::KitIcon::list), buildOverview(), true, parent));
    column->addWidget(new shell::SectionCard(QStringLiteral("Score Trends"),
        analysisSectionIcon(shell::KitIcon::trendingUp),
        scoreTrendsView(m_sessions, m_rings, 5, matchSections), false, parent));
    column->addWidget(new shell::SectionCard(QStringLiteral("Shot Placement"),
        analysisSectionIcon(shell::KitIcon::targetCross),
        matchShotPlacementView(m_sessions, m_clock, players::primaryEventType(m_player)), false, parent));
    column->addWidget(
        new shell::SectionCard(QStringLiteral("Timing & Rhythm"), analysisSectionIcon(shell::KitIcon::timer),
            timingRhythmView(m_sessions, matchSections), false, parent));
    column->addWidget(new shell::SectionCard(QStringLiteral("Series & Fatigue"),
        analysisSectionIcon(shell::KitIcon::batteryLow),
        seriesFatigueView(m_positions, m_extremes, matchSections), false, parent));
    // The section sets two kinds of session against each other, which makes sense only while the
    // filter lets both through.
    if (m_modeFilter == AnalysisModeFilter::all) {
        column->addWidget(new shell::SectionCard(QStringLiteral("Practice vs Competition"),
            analysisSectionIcon(shell::KitIcon::whistle),
            practiceVsCompetitionView(m_sessions, matchSections), false, parent));
    }
    // The view is null when there is nothing to show, and then the card is left out along with its
    // title.
    if (QWidget* biometrics = biometricsSectionView(m_biometrics)) {
        column->addWidget(new shell::SectionCard(QStringLiteral("Velorin Biometrics"),
            analysisSectionIcon(shell::KitIcon::psychology), biometrics, false, parent));
    }
    column->addWidget(compareSessionsCard(parent, shell::KitIcon::compareArrows));
}

void MatchAnalysisScreen::buildSummaryCards(QVBoxLayout* column)
{
    // Without a summary there are no tiles, and the sections follow the filters directly.
    if (!m_summary) {
        return;
    }
    const AnalysisSummary& s = *m_summary;
    // Applies to the average and the best score. The spread after the ± sign has one decimal in
    // either mode.
    const int decimals = decimalDisplay() ? 1 : 0;
    auto* strip = new QWidget(column->parentWidget());
    strip->setObjectName(QStringLiteral("analysisSummaryCards"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Each tile has the same stretch, so the tiles share the strip's width evenly.
    const auto add = [strip, row](const QString& label, const QString& value, const QString& subtitle,
                         shell::KitIcon icon, std::optional<QColor> accent = std::nullopt) {
        row->addWidget(new AnalysisSummaryTile(label, value, subtitle, icon, accent, strip), 1);
    };
    // Four completed, one unfinished and two practice sessions read "4C 1U 2P".
    add(QStringLiteral("Sessions"), QString::number(s.sessionCount),
        QStringLiteral("%1C %2U %3P").arg(s.completedCount).arg(s.unfinishedCount).arg(s.practiceCount),
        shell::KitIcon::list);
    // Average, best and trend rest on completed sessions, so without one these tiles are left out
    // instead of showing zeros. A spread of zero, as from a single session, leaves the subtitle
    // empty.
    if (s.completedCount > 0) {
        add(QStringLiteral("Avg Score"), fixedDecimalText(s.averageScore, decimals),
            s.scoreStdDev > 0 ? QStringLiteral("± ") + fixedDecimalText(s.scoreStdDev, 1) : QString(),
            shell::KitIcon::average);
        add(QStringLiteral("Personal Best"), fixedDecimalText(s.bestScore, decimals),
            s.bestDate ? usDate(*s.bestDate) : QString(), shell::KitIcon::trophy, QColor(0xE3, 0xB3, 0x41));
        switch (s.trend) {
        case ScoreTrend::improving:
            add(QStringLiteral("Trend"), QStringLiteral("Improving ↗"), {}, shell::KitIcon::trendingUp,
                QColor(0x3F, 0xB9, 0x50));
            break;
        case ScoreTrend::stable:
            add(QStringLiteral("Trend"), QStringLiteral("Stable →"), {}, shell::KitIcon::arrowRight,
                QColor(0x8B, 0x94, 0x9E));
            break;
        case ScoreTrend::declining:
            add(QStringLiteral("Trend"), QStringLiteral("Declining ↘"), {}, shell::KitIcon::trendingDown,
                QColor(0xF8, 0x51, 0x49));
            break;
        }
    }
    add(QStringLiteral("Inner 10 Rate"), fixedDecimalText(s.innerTenRate, 1) + QStringLiteral("%"), {},
        shell::KitIcon::targetCross);
    add(QStringLiteral("Total Shots"), QString::number(s.totalShots), {}, shell::KitIcon::grain);
    // Practice sessions do not count here: a selection of practice alone has no completion tile.
    if (s.completedCount + s.unfinishedCount > 0) {
        // The lower bounds are inclusive: 80 is green, 79 and 50 are amber, 49 is red.
        const QColor signal = s.completionRate >= 80 ? QColor(0x3F, 0xB9, 0x50)
            : s.completionRate >= 50                 ? QColor(0xD2, 0x99, 0x22)
                                                     : QColor(0xF8, 0x51, 0x49);
        add(QStringLiteral("Completion"), fixedDecimalText(s.completionRate, 0) + QStringLiteral("%"), {},
            shell::KitIcon::checkCircle, signal);
    }
    // Narrow windows scroll the row sideways instead of squeezing the cards.
    auto* scroll = new shell::SideScrollArea(column->parentWidget());
    scroll->setObjectName(QStringLiteral("analysisSummaryScroll"));
    // Selected by name, so the clear background does not reach the tiles inside the strip.
    strip->setStyleSheet(QStringLiteral("#analysisSummaryCards { background: transparent; }"));
    scroll->setRow(strip);
    column->addWidget(scroll);
}

// The box is made without a parent, and buildContent hands it to its section card at once.
QWidget* MatchAnalysisScreen::buildOverview()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("sessionOverview"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(10, 0, 10, 10);
    column->setSpacing(6);
    // Sorted before it is cut, so the rows shown are the newest ones.
    const QList<SessionAnalysis> ordered = newestFirst(m_sessions);
    const bool decimals = decimalDisplay();
    QPointer<MatchAnalysisScreen> self(this);
    for (qsizetype i = 0; i < std::min<qsizetype>(ordered.size(), kOverviewRows); ++i) {
        const QString id = ordered[i].sessionId;
        // The row's handler keeps its own copy of the id and a guarded pointer, so it depends on
        // neither the sorted list nor the loop.
        column->addWidget(new AnalysisSessionRow(ordered[i], decimals, [self, id] {
            if (self) {
                self->openSession(id);
            }
        }));
    }
    // With 21 sessions there are 20 rows and a button reading "Show all 21 sessions"; with exactly
    // 20 there is no button.
    if (ordered.size() > kOverviewRows) {
        auto* all = new QPushButton(QStringLiteral("Show all %1 sessions").arg(ordered.size()), box);
        all->setObjectName(QStringLiteral("showAllSessions"));
        all->setFlat(true);
        all->setStyleSheet(QStringLiteral("QPushButton { color: #58A6FF; border: none; padding: 6px; }"));
        connect(all, &QPushButton::clicked, this, [self] {
            if (self) {
                self->showAllSessions();
            }
        });
        column->addWidget(all, 0, Qt::AlignHCenter);
    }
    return box;
}

// Shows the sessions in a bottom sheet, waits until it closes and then opens the chosen one. The
// rows do not open a session themselves: they close the sheet with an id, which arrives here as
// the result.
QCoro::Task<> MatchAnalysisScreen::showAllSessions()
{
    QPointer<MatchAnalysisScreen> self(this);
    auto* overlay = new shell::ModalOverlay(window(), shell::ModalOverlay::Kind::bottomSheet);
    auto* list = new QScrollArea;
    list->setObjectName(QStringLiteral("allSessionsSheet"));
    list->setWidgetResizable(true);
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    const bool decimals = decimalDisplay();
    // Guards the row handlers against a click that comes after the sheet has gone.
    QPointer<shell::ModalOverlay> sheet(overlay);
    for (const SessionAnalysis& session : newestFirst(m_sessions)) {
        const QString id = session.sessionId;
        column->addWidget(new AnalysisSessionRow(session, decimals, [sheet, id] {
            if (sheet) {
                sheet->close(id);
            }
        }));
    }
    list->setWidget(rows);
    // Seven tenths of the window: 560 in a window 800 high.
    list->setMinimumHeight(static_cast<int>(window()->height() * 0.7));
    overlay->setContent(list);
    overlay->open();
    const std::optional<QVariant> chosen = co_await overlay->result();
    // The screen may have gone while the sheet was open, and a sheet closed without a choice gives
    // no value; in either case nothing opens.
    if (self && chosen) {
        co_await openSession(chosen->toString());
    }
}

// Loads the full session and the player's stored record, then asks the navigator for the report.
// The id is taken by value because a reference to the caller's string might not last through the
// waits.
QCoro::Task<> MatchAnalysisScreen::openSession(QString sessionId)
{
    QPointer<MatchAnalysisScreen> self(this);
    auto sessions = m_services.sessions();
    std::optional<training::Session> session = co_await sessions->getSession(sessionId);
    // Covers both a screen that closed during the wait and an id that no longer has a session.
    if (!self || !session) {
        co_return;
    }
    session = co_await BiometricSources::forPlayerOf(m_services.biometrics(), m_player.id)
                  .reader->hydrateShotBiometrics(*session);
    // Tested again after each wait that is followed by a use of the screen's members.
    if (!self) {
        co_return;
    }
    // Starts from the screen's copy and is replaced by the stored record if there is one, so later
    // changes to the player reach the report. Being a local, it can be written before the next
    // test of the screen.
    players::Player player = m_player;
    if (auto repository = m_services.players()) {
        if (std::optional<players::Player> stored = co_await repository->getPlayerById(m_player.id)) {
            player = *stored;
        }
    }
    if (!self) {
        co_return;
    }
    // A player of several events shoots any of them: the report draws the session on its own face.
    const training::EventType event
        = training::sessionEventType(session->eventType, session->targetType, players::primaryEventType(m_player));
    players::ui::MatchReportRequest request = matchReportRequest(*session);
    request.generation = 1;
    request.targetType = players::targetTypeForEvent(event);
    // Decided by the session's own event and match type, not by the page's filter, so a session
    // may be scored differently in its report than in the list.
    request.decimalScoring = sessionUsesDecimal(event, session->matchType);
    request.player = player;
    request.eventType = event;
    // Without a navigator above this screen the request is dropped.
    if (shell::Navigator* nav = shell::Navigator::of(this)) {
        // Held in a local because openMatchReport gets the bare pointer; it is null when no
        // reports service is set.
        const std::shared_ptr<const players::ui::MatchReportPages> reports
            = m_services.reports ? m_services.reports() : nullptr;
        players::ui::openMatchReport(*nav, reports.get(), request);
    }
}

// Collects what the page shows into the inputs of one document. Whatever needs only the screen is
// copied before the wait for the blink total.
QCoro::Task<> MatchAnalysisScreen::exportReport()
{
    QPointer<MatchAnalysisScreen> self(this);
    const training::EventType event = players::primaryEventType(m_player);
    AnalysisPdfInputs inputs = reportInputs(players::eventShortCode(event), decimalDisplay());
    inputs.coachName = m_player.coachName;
    // A missing summary becomes a default one.
    inputs.summary = m_summary.value_or(AnalysisSummary {});
    inputs.clock = m_clock;
    inputs.rings = m_rings;
    inputs.extremes = m_extremes;
    inputs.clockImage = clockChartImage(m_clock);
    QStringList ids;
    for (const SessionAnalysis& session : std::as_const(m_sessions)) {
        ids << session.sessionId;
    }
    // The shared pointer stays in this frame during the wait, since sessionBlinkTotal is given the
    // bare one. Without a helper the total is a default BlinkTotal and the export goes on.
    const std::shared_ptr<storage::DatabaseHelper> helper = m_services.helper();
    const BlinkTotal blinks = helper ? co_await sessionBlinkTotal(helper.get(), ids) : BlinkTotal {};
    if (!self) {
        co_return;
    }
    // The summary joins the sessions copied into the inputs with the total just read; the rows and
    // verdicts come from the screen, which the test above has shown to be there still.
    inputs.biometricSummary = analysisBiometricSummary(inputs.analyses, blinks);
    inputs.biometricRows = m_biometrics.rows;
    inputs.biometricVerdicts = verdictTexts(m_biometrics.bundle);
    co_await exportAnalysisDocument(this, m_services.documents, std::move(inputs));
}

// The chosen sessions are taken by value, so the task owns them while it runs and can move them
// on. The scores follow the page's present unit.
QCoro::Task<> MatchAnalysisScreen::exportComparison(QList<SessionAnalysis> chosen)
{
    co_await exportComparisonDocument(this, m_services.documents, m_player,
        players::eventShortCode(players::primaryEventType(m_player)), m_player.coachName, decimalDisplay(),
        std::move(chosen));
}

} // namespace tarvex::analysis

#include "moc_match_analysis_screen.cpp"
