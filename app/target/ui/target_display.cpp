/*
 * Shows a row of swipeable target pages, an optional sighting page first and then one page per
 * series, beside a collapsible shot panel and under a title. Inputs from the owner, page changes,
 * double taps and the opponent pulse end in a rebuild of the pages, which compares what a page was
 * painted from and keeps its painters when nothing differs. The page controller holds the current
 * page, while this widget animates the slide and tells the controller when it is over. A
 * double-tap zoom shows at once and reaches the owner later.
 */
#include "target/ui/target_display.h"

#include "platform/debug_log.h"
#include "shell/responsive_metrics.h"
#include "shell/ui/animated_value.h"
#include "shell/ui/animation_clock.h"
#include "shell/ui/cubic.h"
#include "shell/ui/real_time_ticker.h"
#include "target/ui/faces/face_drawing.h"
#include "target/ui/faces/painter_factory.h"
#include "target/ui/faces/shot_group_overlay_painter.h"
#include "target/ui/target_display_panel.h"
#include "target/ui/target_page_controller.h"
#include "target/ui/target_page_view.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>

namespace tarvex::target
{

using training::MatchMode;
using training::MatchPhase;
using training::Shot;

namespace
{

constexpr int kHandleWidth = 24;
constexpr int kPanelAnimationMs = 200;
constexpr int kPageSlideMs = 300;
// Up and back, 1200 ms each way.
constexpr int kPulseCycleMs = 2400;
constexpr int kZoomReportDelayMs = 50;
// Pixels per second along the horizontal axis; a drag must be faster than this, so exactly 200
// does nothing.
constexpr double kFlingVelocity = 200.0;

void logLine(const QString& text)
{
    debugPrint(QStringLiteral("TargetDisplay: ") + text);
}

} // namespace

// Without a ticker from the caller the display makes its own as a child. The panel animation
// starts at its resting value, 0 when collapsed and 1 when open, and the slide starts at 1, which
// means arrived.
TargetDisplay::TargetDisplay(Inputs inputs, shell::FrameTicker* ticker, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_ticker(ticker ? ticker : new shell::RealTimeTicker(this))
    , m_displayedZoom(m_inputs.zoom)
    , m_panel(new QWidget(this))
    , m_handle(new QWidget(this))
    , m_chevron(new QLabel(m_handle))
    , m_header(new QWidget(this))
    , m_title(new QLabel(m_header))
    , m_pager(new QWidget(this))
    , m_panelAnimation(new shell::AnimatedValue(
          m_ticker, kPanelAnimationMs, shell::curves::easeInOut, m_inputs.panelCollapsed ? 0.0 : 1.0, this))
    , m_slide(new shell::AnimatedValue(m_ticker, kPageSlideMs, shell::curves::easeInOut, 1.0, this))
{
    setObjectName(QStringLiteral("targetDisplay"));
    m_panel->setObjectName(QStringLiteral("shotTablePanel"));
    m_panel->setLayout(new QHBoxLayout);
    m_panel->layout()->setContentsMargins(0, 0, 0, 0);
    m_handle->setObjectName(QStringLiteral("panelHandle"));
    m_handle->installEventFilter(this);
    m_chevron->setAlignment(Qt::AlignCenter);
    m_chevron->setStyleSheet(QStringLiteral("color: #8B949E; font-size: 18px;"));
    m_pager->setObjectName(QStringLiteral("targetPager"));

    auto* headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(0, 4, 0, 4);
    auto* previous = new QLabel(QStringLiteral("\u2039"), m_header);
    auto* next = new QLabel(QStringLiteral("\u203A"), m_header);
    for (QLabel* arrow : { previous, next }) {
        arrow->setStyleSheet(QStringLiteral("color: #8B949E; font-size: 22px;"));
    }
    m_title->setObjectName(QStringLiteral("targetDisplayTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    headerRow->addStretch();
    headerRow->addWidget(previous);
    headerRow->addWidget(m_title);
    headerRow->addWidget(next);
    headerRow->addStretch();

    connect(m_panelAnimation, &shell::AnimatedValue::valueChanged, this, [this] { layoutPanel(); });
    connect(m_slide, &shell::AnimatedValue::valueChanged, this, &TargetDisplay::onSlideMoved);
    followPager(m_inputs.pageController);
    if (m_inputs.opponentShotsBySeries) {
        startPulse();
    }
    rebuild();
}

TargetDisplay::~TargetDisplay()
{
    if (m_inputs.pageController) {
        m_inputs.pageController->detach();
        // A slide this display ran must not hold its owner's move open.
        if (isSlidingPages()) {
            m_inputs.pageController->finishSlide();
        }
    }
}

// A null controller is allowed and leaves page 0 current. Each attach here is matched by a detach
// in setInputs or the destructor.
void TargetDisplay::followPager(TargetPageController* pager)
{
    if (!pager) {
        return;
    }
    pager->attach();
    connect(pager, &TargetPageController::pageChanged, this, &TargetDisplay::onPageChanged);
    connect(pager, &TargetPageController::slideStarted, this, &TargetDisplay::onSlideStarted);
}

bool TargetDisplay::isSlidingPages() const
{
    return m_slideFrom >= 0;
}

// The last slide left the value at 1, so it is put back to 0 before it runs to 1 again. The two
// indices are set first, as onSlideMoved and layoutPages read them while the value moves.
void TargetDisplay::onSlideStarted(int from, int to)
{
    m_slideFrom = from;
    m_slideTo = to;
    m_slide->jumpTo(0.0);
    m_slide->setTarget(1.0);
}

// On arrival the indices are cleared before the layout, so that the page left behind is hidden and
// the arriving one sits at offset 0. finishSlide comes last, when this widget no longer counts
// itself as sliding.
void TargetDisplay::onSlideMoved()
{
    if (m_slide->value() >= 1.0 && isSlidingPages()) {
        m_slideFrom = -1;
        m_slideTo = -1;
        layoutPages();
        if (m_inputs.pageController) {
            m_inputs.pageController->finishSlide();
        }
        return;
    }
    layoutPages();
}

void TargetDisplay::setInputs(Inputs inputs)
{
    const double previousZoom = m_inputs.zoom;
    const bool previousCollapsed = m_inputs.panelCollapsed;
    // The old controller is let go while m_inputs still points to it: detached, disconnected, and
    // its slide finished if one was running here. The indices are cleared before the value jumps
    // to 1, so that onSlideMoved does not take the jump for an arrival and finish the slide a
    // second time.
    if (inputs.pageController != m_inputs.pageController) {
        if (m_inputs.pageController) {
            m_inputs.pageController->detach();
            disconnect(m_inputs.pageController, nullptr, this, nullptr);
            if (isSlidingPages()) {
                m_inputs.pageController->finishSlide();
            }
        }
        m_slideFrom = -1;
        m_slideTo = -1;
        m_slide->jumpTo(1.0);
        followPager(inputs.pageController);
    }
    m_inputs = std::move(inputs);
    // The displayed zoom follows the owner's only when the owner's own value changes. With the
    // owner at 1.0 and a double tap to 5.0, an update that still says 1.0 leaves 5.0 on screen; a
    // later one saying 5.0 finds it already there.
    if (m_inputs.zoom != previousZoom) {
        logLine(QStringLiteral("Syncing zoom level to %1").arg(face_drawing::realText(m_inputs.zoom)));
        if (m_displayedZoom != m_inputs.zoom) {
            m_displayedZoom = m_inputs.zoom;
            logLine(QStringLiteral("Zoom changed to %1, forcing repaint")
                        .arg(face_drawing::realText(m_displayedZoom)));
        }
    }
    if (m_inputs.panelCollapsed != previousCollapsed) {
        m_panelAnimation->setTarget(m_inputs.panelCollapsed ? 0.0 : 1.0);
    }
    if (m_inputs.opponentShotsBySeries && !m_pulse) {
        startPulse();
    }
    rebuild();
}

void TargetDisplay::startPulse()
{
    m_pulse = new shell::AnimationClock(m_ticker, kPulseCycleMs, this);
    // Each tick rebuilds the pages, but the emphasis is part of the source of pages with opponent
    // shots alone, so the others keep their painters.
    connect(m_pulse, &shell::AnimationClock::valueChanged, this, [this] { rebuildPages(); });
    m_pulse->repeat();
}

// A triangle wave over the clock's run from 0 to 1: 0.25 gives 0.5, 0.5 gives the peak of 1.0, and
// 0.75 gives 0.5 again. Without a clock the emphasis stays full.
double TargetDisplay::emphasis() const
{
    if (!m_pulse) {
        return 1.0;
    }
    const double v = m_pulse->value();
    return v < 0.5 ? 2.0 * v : 2.0 - 2.0 * v;
}

double TargetDisplay::panelOpenness() const
{
    return m_panelAnimation->value();
}

// With a sighting series index the list is that series' sighting shots, and empty when the index
// is out of range; without one, the sighting shots of all series are joined in series order.
QList<Shot> TargetDisplay::sightingList() const
{
    if (!m_inputs.showSightingPage) {
        return {};
    }
    if (m_inputs.sightingSeriesIndex) {
        const int index = *m_inputs.sightingSeriesIndex;
        if (index < 0 || index >= m_inputs.series.size()) {
            return {};
        }
        return m_inputs.series[index].sightingShots;
    }
    QList<Shot> all;
    for (const training::Series& series : m_inputs.series) {
        all.append(series.sightingShots);
    }
    return all;
}

// The sighting page, when there is one, takes page 0 and shifts the series by one: three series
// make four pages, with series index 2 on page 3.
int TargetDisplay::pageCount() const
{
    return static_cast<int>(m_inputs.series.size()) + (m_hasSightingPage ? 1 : 0);
}

int TargetDisplay::currentPageIndex() const
{
    return m_inputs.pageController ? m_inputs.pageController->currentPage() : 0;
}

bool TargetDisplay::onSightingPage() const
{
    return m_hasSightingPage && m_inputs.pageController && m_inputs.pageController->isAttached()
        && m_inputs.pageController->currentPage() == 0;
}

// Decides whether the title is blanked. Unlike seriesSightingMark it is false in practice mode,
// where the series pages carry the mark but the title stays.
bool TargetDisplay::isSightingPhase() const
{
    const MatchMode mode = m_inputs.matchMode;
    if (mode == MatchMode::match40 || mode == MatchMode::match60) {
        return m_inputs.phase == MatchPhase::sighting;
    }
    return mode == MatchMode::finals && m_inputs.finalsSighting.value_or(false);
}

bool TargetDisplay::seriesSightingMark() const
{
    switch (m_inputs.matchMode) {
    case MatchMode::practice:
        return true;
    case MatchMode::match40:
    case MatchMode::match60:
        return m_inputs.phase == MatchPhase::sighting;
    case MatchMode::finals:
        return m_inputs.finalsSighting.value_or(false);
    default:
        return false;
    }
}

// A single shot with a focus level is enough, so recorded levels keep the flag set after the
// headband disconnects.
bool TargetDisplay::showFocus(const QList<Shot>& shots) const
{
    return m_inputs.headbandConnected
        || std::any_of(shots.cbegin(), shots.cend(), [](const Shot& shot) { return shot.focusLevel.has_value(); });
}

QString TargetDisplay::title() const
{
    return m_title->text();
}

TargetPageView* TargetDisplay::page(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index] : nullptr;
}

// The sighting list and its flag come first, because the title, the panel and the page count
// depend on them. layoutPanel comes last, since the handle's visibility and the panel's new
// content enter into its widths.
void TargetDisplay::rebuild()
{
    m_sighting = sightingList();
    m_hasSightingPage = m_inputs.showSightingPage && !m_sighting.isEmpty();

    m_header->setVisible(!m_inputs.hideHeader);
    const auto metrics = shell::ResponsiveMetrics::of(this);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(qRound(metrics.isLandscape ? metrics.titleFontSize() : metrics.bodyFontSize()));
    // Set only when they change: a style sheet set again restyles the label on every shot.
    if (titleFont != m_title->font()) {
        m_title->setFont(titleFont);
    }
    // The size is the sheet's own too: the application's sheet would draw the title at the body size.
    const QString titleStyle = QStringLiteral(
        "color: white; background: #161B22; border-radius: 8px; padding: 4px 14px; font-size: %1px;")
                                   .arg(titleFont.pixelSize());
    if (m_title->styleSheet() != titleStyle) {
        m_title->setStyleSheet(titleStyle);
    }
    QString title = onSightingPage() ? QStringLiteral("Sighting Shots")
                                     : QStringLiteral("Series %1").arg(m_inputs.currentSeriesIndex + 1);
    if (isSightingPhase()) {
        title.clear();
    }
    if (m_title->text() != title) {
        m_title->setText(title);
    }

    m_handle->setVisible(static_cast<bool>(m_inputs.onTogglePanel));
    const QString chevron = m_inputs.panelCollapsed ? QStringLiteral("\u203A") : QStringLiteral("\u2039");
    if (m_chevron->text() != chevron) {
        m_chevron->setText(chevron);
    }

    rebuildPanel();
    rebuildPages();
    layoutPanel();
}

// Does the least that brings the table up to date. With the same flags and look, equal shots need
// nothing, and otherwise the existing panel is asked to take the new list. If it declines, or is
// another kind of widget, the content is deleted and made anew by the owner's factory.
void TargetDisplay::rebuildPanel()
{
    const bool sighting = onSightingPage();
    QList<Shot> shots;
    if (sighting) {
        shots = m_sighting;
    } else if (m_inputs.currentSeriesIndex >= 0 && m_inputs.currentSeriesIndex < m_inputs.series.size()) {
        shots = m_inputs.series[m_inputs.currentSeriesIndex].shots;
    }
    const std::pair<bool, bool> flags { !m_inputs.showRings, showFocus(shots) };
    if (m_panelContent && m_panelFlags == flags && m_panelLook == m_inputs.shotTableLook) {
        if (m_panelShots == shots) {
            return;
        }
        // A shot more on the same page: the panel adds its row.
        auto* panel = dynamic_cast<TargetDisplayPanel*>(m_panelContent);
        if (panel && panel->showShots(shots)) {
            m_panelShots = shots;
            return;
        }
    }
    delete m_panelContent;
    m_panelContent = m_inputs.shotTable ? m_inputs.shotTable(shots, flags.first, flags.second) : nullptr;
    if (m_panelContent) {
        m_panel->layout()->addWidget(m_panelContent);
    }
    m_panelShots = shots;
    m_panelFlags = flags;
    m_panelLook = m_inputs.shotTableLook;
}

// Views are added and removed at the end, so those at lower indices survive. A view stands for a
// page position, not for a series: when a sighting page appears, the series move up one view and
// are painted there from their new sources.
void TargetDisplay::rebuildPages()
{
    const int count = pageCount();
    while (m_pages.size() > count) {
        delete m_pages.takeLast();
    }
    while (m_pages.size() < count) {
        auto* view = new TargetPageView(m_pager);
        connect(view, &TargetPageView::doubleTapped, this, &TargetDisplay::doubleTap);
        connect(view, &TargetPageView::swiped, this, [this](int direction) {
            const int target = currentPageIndex() + direction;
            // A swipe while the owner's slide runs would move the pages under its move.
            if (m_inputs.pageController && !m_inputs.pageController->isSliding() && target >= 0
                && target < pageCount()) {
                m_inputs.pageController->jumpToPage(target);
            }
        });
        m_pages.append(view);
    }

    TenMetreOverlayOptions group;
    group.showRings = m_inputs.showRings;
    group.groupSize = m_inputs.groupSize;
    group.thresholdDiameter = m_inputs.thresholdDiameter;
    group.centreX = m_inputs.centreX;
    group.centreY = m_inputs.centreY;
    group.groupShots = m_inputs.groupShots;

    const auto faceFor = [&](const QList<Shot>& shots, bool sightingMark, TenMetreOverlayOptions options) {
        if (m_inputs.eventType) {
            return buildTargetPainter(*m_inputs.eventType, shots, m_displayedZoom,
                { .paperTint = m_inputs.paperTint,
                    .sightingMark = sightingMark,
                    .courseStage = m_inputs.courseStage,
                    .tenMetre = std::move(options) });
        }
        return fallbackFacePainter(m_inputs.paperTint, shots, m_inputs.targetType, m_displayedZoom,
            sightingMark, std::move(options));
    };
    const auto overlayFor = [&](const QList<Shot>& shots) -> std::unique_ptr<TargetPainter> {
        if (!m_inputs.showGroupOverlay) {
            return nullptr;
        }
        return std::make_unique<ShotGroupOverlayPainter>(shots, m_displayedZoom, m_inputs.targetType);
    };

    // Entries of removed pages are dropped here and new ones start empty. An empty entry equals no
    // source, so a fresh view gets its painters.
    m_pageSources.resize(m_pages.size());
    // A page whose painters would be built from what they were built from last time keeps them.
    const auto unchanged = [&](int index, PageSource source) {
        source.zoom = m_displayedZoom;
        source.eventType = m_inputs.eventType;
        source.targetType = m_inputs.targetType;
        source.paperTint = m_inputs.paperTint;
        source.courseStage = m_inputs.courseStage;
        source.groupOverlay = m_inputs.showGroupOverlay;
        if (m_pageSources[index] == source) {
            return true;
        }
        m_pageSources[index] = std::move(source);
        return false;
    };

    int pageIndex = 0;
    if (m_hasSightingPage) {
        const int index = pageIndex++;
        TargetPageView* view = m_pages[index];
        if (!unchanged(index, PageSource { .shots = m_sighting, .sightingMark = true, .options = group })) {
            view->setKey(QStringLiteral("sighting_%1").arg(m_sighting.size()));
            view->setPainters(faceFor(m_sighting, true, group), overlayFor(m_sighting));
        }
    }
    const bool sightingMark = seriesSightingMark();
    const int seriesCount = static_cast<int>(m_inputs.series.size());
    for (int i = 0; pageIndex < count; ++i, ++pageIndex) {
        TargetPageView* view = m_pages[pageIndex];
        if (i < 0 || i >= seriesCount) {
            logLine(QStringLiteral("Series index %1 out of bounds (%2 series)").arg(i).arg(seriesCount));
            m_pageSources[pageIndex].reset();
            view->setKey(QStringLiteral("series_unavailable_%1").arg(i));
            view->showUnavailable();
            continue;
        }
        const QList<Shot>& shots = m_inputs.series[i].shots;
        TenMetreOverlayOptions options = group;
        if (m_inputs.opponentShotsBySeries && i < m_inputs.opponentShotsBySeries->size() && !sightingMark) {
            options.opponentShots = m_inputs.opponentShotsBySeries->at(i);
            options.opponentEmphasis = emphasis();
        }
        if (unchanged(pageIndex, PageSource { .shots = shots, .sightingMark = sightingMark, .options = options })) {
            continue;
        }
        // The count is read before the options are moved into the painter. Series index 2 with 10
        // shots and 8 opponent shots gets the key series_2_10_opp8.
        const qsizetype opponentCount = options.opponentShots ? options.opponentShots->size() : 0;
        view->setKey(QStringLiteral("series_%1_%2_opp%3").arg(i).arg(shots.size()).arg(opponentCount));
        view->setPainters(faceFor(shots, sightingMark, std::move(options)), overlayFor(shots));
    }
    layoutPages();
}

// A page is a square with the pager's smaller side, centred across: a pager of 800 by 500 gives a
// side of 500 at x 150. Before the pager has a size, the fallback size is used.
void TargetDisplay::layoutPages()
{
    // The face fits its pane by the smaller side, so that a wide pane shows it whole.
    const int available = std::min(m_pager->width(), m_pager->height());
    const int side = available > 0 ? available : qRound(m_inputs.fallbackSize);
    // The inner max keeps the upper bound at 0 when there are no pages, since std::clamp needs a
    // low bound that is not above the high one.
    const int current = std::clamp(currentPageIndex(), 0, std::max(0, pageCount() - 1));
    const int x = (m_pager->width() - side) / 2;
    const bool sliding = isSlidingPages() && m_slideFrom != current && m_slideFrom < m_pages.size();
    // The arriving page comes in from the side the pager moves towards, the page left goes out
    // on the other, a pager's width apart.
    const double progress = std::clamp(m_slide->value(), 0.0, 1.0);
    const int direction = current > m_slideFrom ? 1 : -1;
    const int width = m_pager->width();
    for (int i = 0; i < m_pages.size(); ++i) {
        TargetPageView* view = m_pages[i];
        int offset = 0;
        if (sliding && i == current) {
            // Going from page 1 to 2 in a pager 800 wide, a quarter of the way puts the arriving
            // page at 600 and the one left at -200, relative to the centred place.
            offset = qRound(direction * (1.0 - progress) * width);
        } else if (sliding && i == m_slideFrom) {
            offset = qRound(-direction * progress * width);
        }
        view->setGeometry(x + offset, 0, side, side);
        view->setVisible(i == current || (sliding && i == m_slideFrom));
    }
}

// The open panel takes 35 percent of the width up to 320: a display 1000 wide gives 320, one 800
// wide gives 280, and halfway through the animation that is 140. The handle, header and pager
// share what is to its right.
void TargetDisplay::layoutPanel()
{
    const int w = width();
    const int h = height();
    const int fullPanel = std::min(320, static_cast<int>(w * 0.35));
    const int panelWidth = qRound(fullPanel * std::clamp(m_panelAnimation->value(), 0.0, 1.0));
    m_panel->setGeometry(0, 0, panelWidth, h);
    m_panel->setVisible(panelWidth > 0);
    // While the panel slides, its table shows only once it has its whole width: a table pressed
    // narrower would cut its texts.
    if (m_panelContent) {
        const bool whole = panelWidth >= m_panelContent->minimumSizeHint().width()
            && panelWidth >= m_panelContent->minimumWidth();
        if (m_panelContent->isHidden() == whole) {
            m_panelContent->setVisible(whole);
        }
    }
    int x = panelWidth;
    // isVisibleTo tells whether the handle would show once this widget does, so the handle gets
    // its room before the first show as well.
    if (m_handle->isVisibleTo(this)) {
        m_handle->setGeometry(x, 0, kHandleWidth, h);
        m_chevron->setGeometry(0, 0, kHandleWidth, h);
        x += kHandleWidth;
    }
    const int headerHeight = m_inputs.hideHeader ? 0 : m_header->sizeHint().height();
    m_header->setGeometry(x, 0, w - x, headerHeight);
    m_pager->setGeometry(x, headerHeight, w - x, h - headerHeight);
    layoutPages();
}

void TargetDisplay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPanel();
}

void TargetDisplay::onPageChanged(int page)
{
    // A jump, or a move to another page than the slide's, ends the slide where it stands.
    if (isSlidingPages() && page != m_slideTo) {
        // Cleared before the jump, so that onSlideMoved just lays the pages out instead of
        // reporting an arrival to the controller.
        m_slideFrom = -1;
        m_slideTo = -1;
        m_slide->jumpTo(1.0);
    }
    layoutPages();
    if (m_hasSightingPage && page == 0) {
        logLine(QStringLiteral("Viewing sighting page, not changing series index"));
        rebuild();
        return;
    }
    const int seriesIndex = m_hasSightingPage ? page - 1 : page;
    rebuild();
    // The owner is told last, after this widget is up to date, since its callback may call
    // setInputs and replace m_inputs.
    if (m_inputs.onSeriesChanged && seriesIndex >= 0 && seriesIndex < m_inputs.series.size()) {
        m_inputs.onSeriesChanged(seriesIndex);
    }
}

void TargetDisplay::setDisplayedZoom(double zoom)
{
    if (zoom == m_displayedZoom) {
        return;
    }
    m_displayedZoom = zoom;
    logLine(QStringLiteral("Zoom changed to %1, forcing repaint").arg(face_drawing::realText(zoom)));
    rebuildPages();
}

void TargetDisplay::doubleTap()
{
    const double zoom = m_displayedZoom >= 5.0 ? 1.0 : 5.0;
    logLine(QStringLiteral("Double-tap zoom changing to %1x").arg(face_drawing::realText(zoom)));
    setDisplayedZoom(zoom);
    if (!m_ticker) {
        return;
    }
    // The callback is looked up when the delay is over, so one replaced meanwhile by setInputs is
    // the one called; a display hidden by then reports nothing.
    m_ticker->callAfter(kZoomReportDelayMs, this, [this, zoom] {
        if (isVisible() && m_inputs.onZoomChanged) {
            m_inputs.onZoomChanged(zoom);
        }
    });
}

// An open panel closes on a fling to the left and a closed one opens on a fling to the right. The
// collapsed state itself changes when the owner sends new inputs, not here.
void TargetDisplay::flingHandle(double velocity)
{
    if (!m_inputs.onTogglePanel) {
        return;
    }
    const bool open = !m_inputs.panelCollapsed;
    if ((open && velocity < -kFlingVelocity) || (!open && velocity > kFlingVelocity)) {
        m_inputs.onTogglePanel();
    }
}

bool TargetDisplay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_handle) {
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // Taken in global coordinates, because the handle itself moves with the panel's edge.
        m_handlePressAt = static_cast<QMouseEvent*>(event)->globalPosition();
        m_handlePressMs = QDateTime::currentMSecsSinceEpoch();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const double dx = static_cast<QMouseEvent*>(event)->globalPosition().x() - m_handlePressAt.x();
        // At least 1 ms, so that a press and release in the same millisecond, or a clock set back,
        // neither divides by zero nor turns the direction round.
        const qint64 ms = std::max<qint64>(1, QDateTime::currentMSecsSinceEpoch() - m_handlePressMs);
        // Under 4 pixels the release is a tap and toggles in either state. Anything longer is a
        // drag judged by its mean speed: 30 pixels in 100 ms make 300 pixels a second, enough if
        // the direction fits.
        if (std::abs(dx) < 4.0) {
            if (m_inputs.onTogglePanel) {
                m_inputs.onTogglePanel();
            }
        } else {
            flingHandle(dx * 1000.0 / static_cast<double>(ms));
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvex::target

#include "moc_target_display.cpp"
