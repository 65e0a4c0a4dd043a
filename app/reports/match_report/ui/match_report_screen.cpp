/*
 * Shows a stored match as a row of pages under an app bar, with a pager bar below. The screen
 * keeps the state: request, zoom, analysis switch and coach result. The pager keeps the current
 * page. A change to any of these leads to rebuild, which counts the pages again, builds the
 * current page anew and redraws the page buttons. App bar buttons go through runAction, which
 * looks up a function by name, so other modules can supply actions through action(). The two
 * generations share this frame but differ in style, page count, coach object and app bar.
 */
#include "reports/match_report/ui/match_report_screen.h"

#include "players/ui/velorin_analysis_slot.h"

#include "analysis/ui/report_pager.h"
#include "players/player_labels.h"
#include "reports/match_report/report_figures.h"
#include "reports/match_report/ui/match_csv_export.h"
#include "reports/match_report/ui/report_analysis_page.h"
#include "reports/match_report/ui/report_app_bar.h"
#include "reports/match_report/ui/report_distribution_page.h"
#include "reports/match_report/ui/report_series_page.h"
#include "reports/match_report/ui/report_share.h"
#include "reports/match_report/ui/report_summary_page.h"
#include "shell/system_actions.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "target/ui/faces/auto_zoom.h"
#include "target/ui/faces/painter_factory.h"
#include "training/match_mode_titles.h"

#include <QApplication>
#include <QCoroTask>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::match_report
{

namespace
{

// Taken from the request after the constructor has completed it, so the coach reads the player
// with the event of this session.
analysis::ReportSession reportSessionOf(const players::ui::MatchReportRequest& request)
{
    analysis::ReportSession session;
    session.sessionId = request.sessionId;
    session.player = request.player;
    session.series = request.series;
    session.matchMode = request.matchMode;
    session.totalScore = request.totalScore;
    session.totalDecimalScore = request.totalDecimalScore;
    session.startTime = request.startTime;
    session.eventType = request.eventType;
    return session;
}

// Qt style sheets write the :: of a namespaced class as two hyphens, so the selector must follow a
// renaming of the class or its namespaces.
QString reportStyle(bool dark)
{
    return dark ? QStringLiteral("tarvex--match_report--MatchReportScreen { background: #10141C; }"
                                 " QLabel { color: #E5E7EB; } QToolButton { color: #E5E7EB; }")
                // The application's dark theme gives every widget a dark ground and light text: the
                // light report's pages let its own ground show and write in its dark text.
                : QStringLiteral("QWidget { background-color: transparent; color: #1F2937; }"
                                 " tarvex--match_report--MatchReportScreen { background: #F5F6F8; }"
                                 " QLabel { color: #1F2937; }"
                                 " QToolButton { color: #1F2937; background: transparent; border: none; }");
}

} // namespace

MatchReportScreen::MatchReportScreen(players::ui::MatchReportRequest request,
    analysis::ReportCoachParts coach, std::shared_ptr<shell::SystemActions> actions,
    LegacyOverlayPainter legacyOverlay, QWidget* parent)
    : QWidget(parent)
    , m_request(std::move(request))
    , m_desktopActions(shell::orDesktopSystemActions(std::move(actions)))
    , m_legacyOverlay(std::move(legacyOverlay))
    , m_counts(analysis::countReportShots(m_request.series))
{
    // The shooter as he shot this session: its own event names his class, heads the report and is
    // the one the coach reads him in, whichever event he is signed in for now.
    if (m_request.player && m_request.eventType) {
        m_request.player->selectedEventType = *m_request.eventType;
    }
    // An opener may leave label and shot count open. An empty label takes the mode's title, and a
    // count of 0 or less the mode's planned number of shots; given values stay.
    if (m_request.modeLabel.isEmpty()) {
        m_request.modeLabel = training::matchModeTitle(m_request.matchMode);
    }
    if (m_request.expectedShots <= 0) {
        m_request.expectedShots = training::plannedShotCount(m_request.matchMode);
    }
    setObjectName(QStringLiteral("matchReportScreen"));
    // A plain QWidget subclass does not paint a style sheet's background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(reportStyle(isSecondGeneration()));
    // The second generation counts pages by the widget's size, which is not yet the laid-out one
    // here; resizeEvent leads to a new count. The first counts by match mode and number of series.
    m_pageCount = isSecondGeneration()
        ? reportPageCountFor(static_cast<int>(m_request.series.size()), size())
        : analysis::reportPageCount(m_request.matchMode, static_cast<int>(m_request.series.size()));
    m_pager = new analysis::ReportPager(m_pageCount, nullptr, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* appBar = new QHBoxLayout;
    appBar->setContentsMargins(8, 6, 8, 6);
    buildAppBar(appBar);
    column->addLayout(appBar);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("reportPageArea"));
    column->addWidget(m_pages, 1);
    auto* pagerBar = new QHBoxLayout;
    pagerBar->setContentsMargins(8, 4, 8, 8);
    buildPagerBar(pagerBar);
    column->addLayout(pagerBar);

    // The new page is in place before pageShown goes out, so a listener that asks for
    // currentPageWidget gets the page it was told about.
    connect(m_pager, &analysis::ReportPager::currentPageChanged, this, [this](int page) {
        rebuild();
        Q_EMIT pageShown(page);
    });

    // The coach starts only after the page stack and pager bar exist, because its answers call
    // rebuild, which uses both, and a load may answer at once. Without a coach neither object is
    // made and coachAnalysis answers none. At most one of the two exists, chosen by the
    // generation.
    if (coach.coach) {
        const analysis::ReportSession session = reportSessionOf(m_request);
        if (isSecondGeneration()) {
            m_coachCache = new analysis::ReportCoachCache(std::move(coach), session, this);
            connect(m_coachCache, &analysis::ReportCoachCache::changed, this, &MatchReportScreen::rebuild);
            QCoro::connect(m_coachCache->load(), this, [this] { rebuild(); });
        } else {
            m_coachContext = new analysis::ReportCoachContext(std::move(coach), session, this);
            connect(
                m_coachContext, &analysis::ReportCoachContext::changed, this, &MatchReportScreen::rebuild);
            QCoro::connect(m_coachContext->load(), this, [this] { rebuild(); });
            QCoro::connect(m_coachContext->loadReportFocus(), this, [] {});
        }
    }
    // The two actions the screen brings itself. They take the screen as an argument and pass it on
    // as a QPointer, so the coroutine can tell after a wait whether it is still there.
    m_actions.insert(QStringLiteral("csvData"), [](MatchReportScreen& screen) {
        QCoro::connect(exportMatchCsv(QPointer<MatchReportScreen>(&screen)), &screen, [] {});
    });
    m_actions.insert(QStringLiteral("shareReport"), [](MatchReportScreen& screen) {
        QCoro::connect(shareMatchReport(QPointer<MatchReportScreen>(&screen)), &screen, [] {});
    });
    // Filtering at the application lets key presses reach the pager whichever widget has the
    // focus.
    qApp->installEventFilter(this);
    rebuild();
}

MatchReportScreen::~MatchReportScreen()
{
    // The filter goes first, so no key press reaches the screen while it is being taken down; then
    // the coach object is closed, before it is deleted as a child.
    qApp->removeEventFilter(this);
    if (m_coachCache) {
        m_coachCache->close();
    }
    if (m_coachContext) {
        m_coachContext->close();
    }
}

training::EventType MatchReportScreen::effectiveEvent() const
{
    return effectiveEventType(m_request.eventType, m_request.player, m_request.targetType);
}

int MatchReportScreen::shotCount() const
{
    return reportShotCount(m_request.series);
}

QString MatchReportScreen::categoryCode() const
{
    // The first generation takes the label from the player alone. The second, and a session
    // without a player, go by the effective event.
    if (!isSecondGeneration() && m_request.player) {
        return players::playerCategoryLabel(*m_request.player);
    }
    return playerCategoryCode(m_request.player, effectiveEvent());
}

void MatchReportScreen::goToPage(int page)
{
    // The pager moves one page at a time. Each loop ends at the wanted page or as soon as the
    // pager answers false, so a number beyond either end cannot loop for ever.
    while (m_pager->currentPage() < page && m_pager->showNextReportPage()) { }
    while (m_pager->currentPage() > page && m_pager->showPreviousReportPage()) { }
}

int MatchReportScreen::currentPage() const
{
    return m_pager->currentPage();
}

int MatchReportScreen::seriesPerPage() const
{
    return isSecondGeneration() ? reportSeriesPerPage(size()) : 2;
}

QWidget* MatchReportScreen::pageArea() const
{
    return m_pages;
}

QWidget* MatchReportScreen::currentPageWidget() const
{
    return m_shown;
}

void MatchReportScreen::chooseZoom(double zoom)
{
    // Choosing a fixed zoom switches the automatic one off. chooseAutoZoom leaves m_zoom alone, so
    // the last fixed value is kept while the automatic zoom is on.
    m_zoom = zoom;
    m_autoZoom = false;
    rebuild();
}

void MatchReportScreen::chooseAutoZoom()
{
    m_autoZoom = true;
    rebuild();
}

void MatchReportScreen::setShowAnalysis(bool show)
{
    m_showAnalysis = show;
    rebuild();
}

double MatchReportScreen::targetViewZoom(const QList<training::Shot>& shots) const
{
    if (!isSecondGeneration()) {
        return 1.0;
    }
    // The automatic zoom needs the event. Without one the fixed zoom applies, even while the
    // automatic zoom is switched on.
    if (m_autoZoom && m_request.eventType) {
        return target::autoZoomFor(shots, *m_request.eventType, 4.0);
    }
    return m_zoom;
}

std::unique_ptr<target::TargetPainter> MatchReportScreen::reportPainterFor(
    const QList<training::Shot>& shots, double zoom) const
{
    // The painter goes by event only in the second generation with a known event. Every other case
    // draws the fallback face for the request's target type.
    if (isSecondGeneration() && m_request.eventType) {
        return target::buildTargetPainter(*m_request.eventType, shots, zoom);
    }
    return target::fallbackFacePainter(false, shots, m_request.targetType, zoom);
}

std::optional<analysis::InstantAnalysis> MatchReportScreen::coachAnalysis()
{
    if (m_coachCache) {
        return m_coachCache->coachAnalysis();
    }
    if (m_coachContext) {
        return m_coachContext->analysis();
    }
    return std::nullopt;
}

bool MatchReportScreen::analysing() const
{
    // Only the first generation's context reports loading; with the cache, or without a coach, the
    // answer is false.
    return m_coachContext && m_coachContext->isLoading();
}

std::function<void(MatchReportScreen&)>& MatchReportScreen::action(const QString& name)
{
    // A name not yet known gets an empty function here, which the caller can fill through the
    // reference. runAction therefore tests for an empty function as well as for a missing name.
    // The reference is for use at once: a later insertion into the hash can make it invalid.
    return m_actions[name];
}

bool MatchReportScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A held key repeats its press events; leaving those out turns one page per press. A key
        // the pager handles stops here and does not reach the focused widget.
        if (!key->isAutoRepeat() && m_pager->handleKeyEvent(event)) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MatchReportScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // In the second generation the size decides how many series fit on a page, so the page count
    // can change with it. The first always puts 2 on a page and keeps its widgets.
    if (isSecondGeneration()) {
        rebuild();
    }
}

void MatchReportScreen::buildAppBar(QHBoxLayout* bar)
{
    addBackAndTitle(bar, this, QStringLiteral("Match Report"), QStringLiteral("matchReport"));
    if (isSecondGeneration()) {
        // The label and sign tell whether the session holds focus data; the action behind the
        // button is the same in both cases.
        const bool focus = hasFocusData(m_request.series);
        addAction(bar, QStringLiteral("velorin"),
            focus ? QStringLiteral("Velorin Analysis") : QStringLiteral("Velorin EEG Headband"),
            focus ? QStringLiteral("◉") : QStringLiteral("◎"));
        // A painted film sign: the film emoji drew an empty box where no emoji face is installed.
        QToolButton* video
            = addAction(bar, QStringLiteral("matchVideo"), QStringLiteral("Match Video"), QString());
        video->setIcon(shell::kitIcon(shell::KitIcon::film, QColor(0xE5, 0xE7, 0xEB), 20));
        addShareAction(bar);
        QToolButton* pdf = addAction(
            bar, QStringLiteral("pdfExport"), QStringLiteral("PDF / Export"), QStringLiteral("PDF"));
        pdf->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(pdf);
        menu->setObjectName(QStringLiteral("pdfExportMenu"));
        // The entry's object name is also the key of its action, so a menu entry and a first
        // generation button with the same name, such as "csvData", run the same function.
        const auto entry
            = [this, menu](const QString& name, const QString& text, const QString& unavailable) {
                  QAction* item = menu->addAction(text);
                  item->setObjectName(name);
                  connect(item, &QAction::triggered, this,
                      [this, name, unavailable] { runAction(name, unavailable); });
              };
        entry(QStringLiteral("fullReportPdf"), QStringLiteral("Full report PDF"),
            QStringLiteral("Session report"));
        entry(QStringLiteral("singlePagePdf"), QStringLiteral("Single page PDF"),
            QStringLiteral("Session report"));
        entry(QStringLiteral("csvData"), QStringLiteral("CSV data"), QStringLiteral("CSV export"));
        pdf->setMenu(menu);
        // addAction has connected the click to runAction, and there is no action named
        // "pdfExport", so a click would open the page for things not available. Taking the
        // connection off leaves the button with its menu only.
        disconnect(pdf, &QToolButton::clicked, nullptr, nullptr);
    } else {
        addShareAction(bar);
        addAction(bar, QStringLiteral("multiPagePdf"), QStringLiteral("Export Multi-Page PDF"),
            QStringLiteral("PDF"));
        addAction(bar, QStringLiteral("singlePagePdf"), QStringLiteral("Export Single-Page PDF"),
            QStringLiteral("1P"));
        addAction(bar, QStringLiteral("pieChartPdf"), QStringLiteral("Export Pie Chart Analysis"),
            QStringLiteral("◔"));
        addAction(bar, QStringLiteral("csvData"), QStringLiteral("Export CSV"), QStringLiteral("CSV"));
    }
}

QToolButton* MatchReportScreen::addShareAction(QHBoxLayout* bar)
{
    // The kit's painted share sign in the bar's light grey, as the film beside it: the range
    // machine's fonts draw the upward arrow character in colour or as an empty box.
    QToolButton* share
        = addAction(bar, QStringLiteral("shareReport"), QStringLiteral("Share Report"), QString());
    share->setIcon(shell::kitIcon(shell::KitIcon::share, QColor(0xE5, 0xE7, 0xEB), 20));
    return share;
}

QToolButton* MatchReportScreen::addAction(
    QHBoxLayout* bar, const QString& name, const QString& tooltip, const QString& glyph)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("reportAction_") + name);
    button->setToolTip(tooltip);
    button->setText(glyph);
    button->setAutoRaise(true);
    static const QHash<QString, QString> unavailable {
        { QStringLiteral("velorin"), QStringLiteral("Velorin Analysis") },
        { QStringLiteral("matchVideo"), QStringLiteral("Match video") },
        { QStringLiteral("shareReport"), QStringLiteral("Sharing") },
        { QStringLiteral("multiPagePdf"), QStringLiteral("Session report") },
        { QStringLiteral("singlePagePdf"), QStringLiteral("Session report") },
        { QStringLiteral("pieChartPdf"), QStringLiteral("Session report") },
        { QStringLiteral("csvData"), QStringLiteral("CSV export") },
    };
    // The title for the page shown when the action is missing. A name outside the table uses its
    // tooltip: "pdfExport" gives "PDF / Export".
    const QString missing = unavailable.value(name, tooltip);
    connect(button, &QToolButton::clicked, this, [this, name, missing] { runAction(name, missing); });
    bar->addWidget(button);
    return button;
}

void MatchReportScreen::runAction(const QString& name, const QString& unavailable)
{
    // constFind adds no entry for an unknown name, unlike the access in action(). Lookup happens
    // at the click, so an action set after the bar was built is found too.
    const auto found = m_actions.constFind(name);
    if (found != m_actions.constEnd() && *found) {
        (*found)(*this);
        return;
    }
    if (shell::Navigator* nav = shell::Navigator::of(this)) {
        nav->push(new shell::NotAvailablePage(unavailable));
    }
}

void MatchReportScreen::buildPagerBar(QHBoxLayout* bar)
{
    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("reportPreviousPage"));
    m_back->setText(QStringLiteral("‹"));
    connect(m_back, &QToolButton::clicked, this, [this] { m_pager->showPreviousReportPage(); });
    bar->addWidget(m_back);
    // The page numbers scroll sideways between the two arrows when a long match has more of them
    // than fit. The fixed height of 44 leaves room for the 32 high buttons.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(44);
    auto* row = new QWidget(scroll);
    m_pageButtons = new QHBoxLayout(row);
    m_pageButtons->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(row);
    bar->addWidget(scroll, 1);
    m_forward = new QToolButton(this);
    m_forward->setObjectName(QStringLiteral("reportNextPage"));
    m_forward->setText(QStringLiteral("›"));
    connect(m_forward, &QToolButton::clicked, this, [this] { m_pager->showNextReportPage(); });
    bar->addWidget(m_forward);
}

void MatchReportScreen::updatePageCount()
{
    if (!isSecondGeneration()) {
        return;
    }
    const int count = reportPageCountFor(static_cast<int>(m_request.series.size()), size());
    if (count != m_pageCount) {
        // The new count is stored before the pager hears of it. Should the pager then move and
        // signal a page change, the nested rebuild finds the count equal and does not come back
        // here.
        m_pageCount = count;
        m_pager->setPageCount(count);
    }
}

void MatchReportScreen::updatePagerBar()
{
    const int current = m_pager->currentPage();
    m_back->setEnabled(current >= 1);
    // Pages count from 0, so with 6 pages the forward arrow goes off on page 5; the buttons below
    // show 1 to 6.
    m_forward->setEnabled(current < m_pageCount - 1);
    while (QLayoutItem* item = m_pageButtons->takeAt(0)) {
        // A button may be the one whose click is being handled.
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        // takeAt hands the layout item over to the caller. Deleting it leaves the button alone,
        // which is why that is released separately; the closing stretch has an item but no widget.
        delete item;
    }
    for (int page = 0; page < m_pageCount; ++page) {
        auto* button = new QToolButton(m_pageButtons->parentWidget());
        button->setObjectName(QStringLiteral("reportPageButton%1").arg(page + 1));
        button->setText(QString::number(page + 1));
        button->setCheckable(true);
        button->setChecked(page == current);
        button->setFixedSize(32, 32);
        button->setStyleSheet(page == current
                ? QStringLiteral("QToolButton { border-radius: 16px; background: #2563EB; color: white; }")
                : QStringLiteral("QToolButton { border-radius: 16px; }"));
        connect(button, &QToolButton::clicked, this, [this, page] {
            while (m_pager->currentPage() < page && m_pager->showNextReportPage()) { }
            while (m_pager->currentPage() > page && m_pager->showPreviousReportPage()) { }
            // A click on the button of the current page unchecks it without moving the pager, so
            // no rebuild follows. Drawing the bar again restores the check mark.
            updatePagerBar();
        });
        m_pageButtons->addWidget(button);
    }
    m_pageButtons->addStretch(1);
}

void MatchReportScreen::rebuild()
{
    // The count comes first because buildPage compares the page with it to find the last one, and
    // the pager must have its new range before its current page is read.
    updatePageCount();
    QWidget* page = buildPage(m_pager->currentPage());
    m_pages->addWidget(page);
    m_pages->setCurrentWidget(page);
    // The new page is already showing when the old one leaves the stack, so the area is never
    // empty in between. removeWidget does not delete, and deleteLater keeps the old page valid in
    // case the call came from one of its own controls. State held only in a page widget is lost
    // here.
    if (m_shown) {
        m_pages->removeWidget(m_shown);
        m_shown->deleteLater();
    }
    m_shown = page;
    updatePagerBar();
}

QWidget* MatchReportScreen::buildPage(int page)
{
    if (page <= 0) {
        return new ReportSummaryPage(*this);
    }
    if (page == 1) {
        return new ReportAnalysisPage(*this);
    }
    if (page >= m_pageCount - 1) {
        return new ReportDistributionPage(*this);
    }
    // The series pages start at page 2, after summary and analysis. With 2 per page, page 2 shows
    // places 0 and 1 and page 3 places 2 and 3. With 5 series, page 4 covers 4 and 5, and the test
    // drops 5 because the last place is 4.
    const int perPage = seriesPerPage();
    QList<int> places;
    for (int place = (page - 2) * perPage; place < (page - 1) * perPage; ++place) {
        if (place < m_request.series.size()) {
            places.append(place);
        }
    }
    return new ReportSeriesPage(*this, places);
}

} // namespace tarvex::match_report

#include "moc_match_report_screen.cpp"
