/*
 * Switches the solo screen between normal, focus and fullscreen display and keeps the series
 * pagers in step with the current series. The mode flags live in the match's HomeScreenState; this
 * class changes them, then asks the match to update. Page changes made by the shooter come in
 * through onSeriesChanged and syncSeriesFromFullscreen, while moves made by the screen go out
 * through movePagers. The m_programmatic flag separates the two, so a move by the screen is not
 * taken for browsing. Two single-shot timers bring focus mode back after browsing and hide the
 * last-shot card.
 */
#include "solo/views/display_modes.h"

#include "platform/debug_log.h"
#include "platform/preference_store.h"
#include "solo/screen/solo_match.h"
#include "solo/screen/solo_profile_settings.h"
#include "solo/views/display_mode_rules.h"
#include "target/ui/target_page_controller.h"

namespace tarvex::solo
{

using training::MatchPhase;

DisplayModes::DisplayModes(
    SoloMatch& match, SoloProfileSettings& profile, PreferenceStore* preferences, Timings timings, QObject* parent)
    : QObject(parent)
    , m_match(match)
    , m_profile(profile)
    , m_preferences(preferences)
    , m_timings(timings)
{
    m_refocus.setSingleShot(true);
    m_refocus.setInterval(m_timings.refocus);
    connect(&m_refocus, &QTimer::timeout, this, &DisplayModes::refocusAfterSeriesChange);
    m_cardTimer.setSingleShot(true);
    m_cardTimer.setInterval(m_timings.fullscreenShotCard);
    connect(&m_cardTimer, &QTimer::timeout, this, [this] {
        // The timer is single-shot, so a card held at this moment stays up until
        // showFullscreenShotCard starts the time again.
        if (m_cardDragged) {
            return;
        }
        m_cardVisible = false;
        Q_EMIT changed();
    });
    initSeriesPageController();
}

DisplayModes::~DisplayModes()
{
    dispose();
}

target::TargetPageController* DisplayModes::seriesPager() const
{
    return m_seriesPager.data();
}

target::TargetPageController* DisplayModes::fullscreenPager() const
{
    return m_fullscreenPager.data();
}

void DisplayModes::dispose()
{
    m_refocus.stop();
    m_cardTimer.stop();
}

void DisplayModes::runHeader(double target)
{
    // The state takes the final value at once; the signal only asks for the animation towards it.
    m_match.state.headerValue = target;
    Q_EMIT headerAnimationRequested(target);
}

void DisplayModes::initSeriesPageController()
{
    const HomeScreenState& state = m_match.state;
    const int page = pageForSeries(state.currentSeriesIndex, state.showSightingShots, state.series);
    debugPrint(
        QStringLiteral("\U0001F3AF Initializing PageController: initialPage=%1 (series %2, hasSighting=%3)")
            .arg(page)
            .arg(state.currentSeriesIndex + 1)
            .arg(anySightingShots(state.series) ? QStringLiteral("true") : QStringLiteral("false")));
    // Overwrites the pointer without deleting the earlier pager; rebuildSeriesPageController
    // schedules that deletion first.
    m_seriesPager = makePager(page);
}

target::TargetPageController* DisplayModes::makePager(int page)
{
    auto* pager = new target::TargetPageController(this);
    pager->jumpToPage(page);
    // Connected after the jump, so placing a new pager on its first page cannot reach
    // settlePagers.
    connect(pager, &target::TargetPageController::slideFinished, this, &DisplayModes::settlePagers);
    return pager;
}

void DisplayModes::settlePagers()
{
    // Worked out from both pagers each time: when one finishes its slide while the other still
    // moves, page events stay ignored.
    m_programmatic = (m_seriesPager && m_seriesPager->isSliding())
        || (m_fullscreenPager && m_fullscreenPager->isSliding());
}

void DisplayModes::rebuildSeriesPageController()
{
    if (m_seriesPager) {
        // The view holding it lets go on its next rebuild.
        m_seriesPager->deleteLater();
    }
    initSeriesPageController();
    // The replaced pager may have been sliding; this takes the flag from the pagers now in use.
    settlePagers();
}

void DisplayModes::cycleDisplayMode(QSizeF window)
{
    HomeScreenState& state = m_match.state;
    // Fullscreen is tested first because enterFullscreen leaves focusMode set. With the tests
    // swapped, a tap in fullscreen would enter fullscreen again instead of leaving it.
    if (state.fullscreenMode) {
        rebuildSeriesPageController();
        // A pending refocus would otherwise put the screen back into focus mode shortly after the
        // shooter chose normal.
        m_refocus.stop();
        state.fullscreenMode = false;
        state.focusMode = false;
        state.shotTableCollapsed = false;
        runHeader(1.0);
        m_match.requestUpdate();
        return;
    }
    if (state.focusMode) {
        enterFullscreen(window);
        return;
    }
    state.focusMode = true;
    state.shotTableCollapsed = true;
    runHeader(0.0);
    m_match.requestUpdate();
}

void DisplayModes::enterFullscreen(QSizeF window)
{
    HomeScreenState& state = m_match.state;
    const int page = pageForSeries(state.currentSeriesIndex, state.showSightingShots, state.series);
    if (m_fullscreenPager) {
        m_fullscreenPager->deleteLater();
    }
    // A new pager is made on each entry, so fullscreen opens on the series that is current now.
    m_fullscreenPager = makePager(page);
    settlePagers();
    state.fullscreenMode = true;
    m_match.requestUpdate();
    resetFullscreenShotCard(window);
}

void DisplayModes::resetFullscreenShotCard(QSizeF window)
{
    m_match.state.fullscreenShotInfoPosition = defaultFullscreenCardPosition(window);
    // Replaces the default when both coordinates are stored.
    m_profile.loadFullscreenShotInfoPosition();
}

void DisplayModes::leaveFullscreenToFocus()
{
    // Browsing in fullscreen may have changed currentSeriesIndex, so the main pager is rebuilt on
    // that series' page. Only fullscreenMode is cleared: the focusMode kept from before decides
    // what shows next.
    rebuildSeriesPageController();
    m_match.state.fullscreenMode = false;
    m_match.requestUpdate();
}

void DisplayModes::showBars()
{
    HomeScreenState& state = m_match.state;
    if (!state.focusMode) {
        return;
    }
    // Stopping the timer here means a caller that wants a later refocus must start it after this
    // call, as onSeriesChanged does.
    m_refocus.stop();
    state.focusMode = false;
    runHeader(1.0);
    m_match.requestUpdate();
}

void DisplayModes::enterFocusMode()
{
    // Unlike the button's path in cycleDisplayMode, this leaves shotTableCollapsed alone;
    // refocusAfterSeriesChange collapses the table itself.
    HomeScreenState& state = m_match.state;
    if (state.focusMode) {
        return;
    }
    state.focusMode = true;
    runHeader(0.0);
    m_match.requestUpdate();
    PreferenceStore* preferences = m_preferences;
    // Without a store the tip is not requested at all. With one it is requested once, and the key
    // is set straight after.
    if (preferences && !preferences->getBool(kTipShownKey)) {
        Q_EMIT tipRequested(QStringLiteral("Bars hidden  -  swipe down or tap Focus button to cycle"), 4000);
        preferences->setBool(kTipShownKey, true);
    }
}

void DisplayModes::onSeriesChanged(int index)
{
    const HomeScreenState& state = m_match.state;
    if (m_programmatic) {
        debugPrint(QStringLiteral("_onSeriesChanged: Ignoring programmatic page event (%1)").arg(index));
        return;
    }
    const int count = static_cast<int>(state.series.size());
    // Index -1 can arrive from the page-to-series conversion when a sighting page leads; it names
    // no series and is dropped here.
    if (index < 0 || index >= count) {
        debugPrint(QStringLiteral("_onSeriesChanged: Ignoring invalid index %1 (valid range: 0-%2)")
                       .arg(index)
                       .arg(count - 1));
        return;
    }
    if (index == state.currentSeriesIndex) {
        return;
    }
    debugPrint(QStringLiteral("_onSeriesChanged: Updating series index from %1 to %2")
                   .arg(state.currentSeriesIndex)
                   .arg(index));
    m_match.setCurrentSeriesIndex(index);
    // Browsing out of focus mode shows the bars and starts the wait. Each further change made
    // before it ends finds focusMode already false and does not restart it.
    if (refocusesInMode(m_match.mode()) && state.focusMode) {
        showBars();
        m_refocus.start();
    }
    m_match.requestUpdate();
}

void DisplayModes::refocusAfterSeriesChange()
{
    // Checked again because the screen, the mode or the phase may have changed while the timer
    // ran.
    if (!m_match.isShown() || !refocusesInMode(m_match.mode())
        || m_match.state.phase != MatchPhase::match) {
        return;
    }
    enterFocusMode();
    // Tested apart from enterFocusMode, which returns early when focus mode is already on and does
    // not touch the table.
    if (!m_match.state.shotTableCollapsed) {
        m_match.state.shotTableCollapsed = true;
        m_match.requestUpdate();
    }
}

void DisplayModes::syncSeriesFromFullscreen(int index)
{
    const HomeScreenState& state = m_match.state;
    // The same filters as in onSeriesChanged, but the bars and the refocus timer are left alone.
    if (m_programmatic || index < 0 || index >= state.series.size() || index == state.currentSeriesIndex) {
        return;
    }
    debugPrint(QStringLiteral("Fullscreen: Syncing currentSeriesIndex from %1 to %2")
                   .arg(state.currentSeriesIndex)
                   .arg(index));
    m_match.setCurrentSeriesIndex(index);
    m_match.requestUpdate();
}

void DisplayModes::movePagers(int page, bool animate)
{
    // Set before either pager moves, so page events raised during a jump are already ignored.
    m_programmatic = true;
    for (target::TargetPageController* pager : { m_seriesPager.data(), m_fullscreenPager.data() }) {
        if (!pager) {
            continue;
        }
        if (animate) {
            pager->slideToPage(page);
        } else {
            pager->jumpToPage(page);
        }
    }
    // Clears the flag at once if nothing slides. After an animated move it stays set until the
    // last slideFinished.
    settlePagers();
}

void DisplayModes::showFullscreenShotCard()
{
    m_cardVisible = true;
    // Starting a running timer restarts it, so a new shot gives the card its full time again.
    m_cardTimer.start();
    Q_EMIT changed();
}

bool DisplayModes::onSightingPage() const
{
    const HomeScreenState& state = m_match.state;
    // Page 0 is the first series unless a sighting page leads, so the test repeats the condition
    // pageForSeries uses.
    return state.showSightingShots && m_seriesPager && m_seriesPager->isAttached()
        && m_seriesPager->currentPage() == 0 && anySightingShots(state.series);
}

} // namespace tarvex::solo

#include "moc_display_modes.cpp"
