/*
 * Stacks two full-size overlays and shows the one that the run's playback state calls for. Signals
 * from the display service and the run's service lead to refresh(), which reads the run anew each
 * time and remembers nothing between calls, so a repeated call gives the same picture.
 */
#include "modes/ui/catch_me_overlay_host.h"

#include "lane_display/display_state_service.h"
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/mode_overlay_mount.h"
#include "modes/challenges/catch_me/solo_catch_me.h"
#include "modes/ui/catch_me_challenge_set_overlay.h"
#include "modes/ui/catch_me_playback_overlay.h"

#include <QResizeEvent>

namespace tarvex::modes
{

CatchMeOverlayHost::CatchMeOverlayHost(
    lane_display::DisplayStateService& service, SoloCatchMe& run, QWidget* parent)
    : QWidget(parent)
    , m_run(run)
    , m_playback(new CatchMePlaybackOverlay(this))
    , m_challengeSet(new CatchMeChallengeSetOverlay(run, this))
{
    setObjectName(QStringLiteral("solo_catch_me_overlay"));
    connect(&service, &lane_display::DisplayStateService::changed, this, &CatchMeOverlayHost::refresh);
    connect(&service, &lane_display::DisplayStateService::stateChanged, this, &CatchMeOverlayHost::refresh);
    connect(&run.service(), &CatchMeService::activeSessionChanged, this, &CatchMeOverlayHost::refresh);
    // Sets the first visibility without waiting for a signal.
    refresh();
}

void CatchMeOverlayHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the overlays, so each must be sized here to cover the host.
    m_playback->setGeometry(rect());
    m_challengeSet->setGeometry(rect());
}

void CatchMeOverlayHost::refresh()
{
    const SoloCatchMePlayback& playback = m_run.playback();
    const bool playing = !m_run.isDisposed() && playback.state == SoloCatchMePlaybackState::playing;
    // The order of the conditions matters: the card is refreshed only in the challengeSet state of
    // a live run, and its answer decides whether it is shown.
    const bool set = !m_run.isDisposed() && playback.state == SoloCatchMePlaybackState::challengeSet
        && m_challengeSet->refresh();
    if (playing) {
        m_playback->showPlayed(playback.played, playback.total);
    }
    m_playback->setVisible(playing);
    m_challengeSet->setVisible(set);
    // Hidden, the host lets every tap through to the shooting view.
    setVisible(playing || set);
    // Raised on each refresh that shows something, above siblings added or raised since.
    if (playing || set) {
        raise();
    }
}

CatchMePlaybackOverlay* CatchMeOverlayHost::playbackOverlay() const
{
    // isHidden() tells what refresh() last set, even while a parent is off screen; isVisible()
    // would depend on the parents too.
    return m_playback->isHidden() ? nullptr : m_playback;
}

CatchMeChallengeSetOverlay* CatchMeOverlayHost::challengeSetOverlay() const
{
    return m_challengeSet->isHidden() ? nullptr : m_challengeSet;
}

void installCatchMeLaneOverlay(lane_display::LaneModeViews& views)
{
    views.setOverlay(QStringLiteral("catchMe"),
        [](lane_display::DisplayStateService& service, lane_display::LaneModeAdapter& adapter,
            QWidget* parent) -> QWidget* {
            // An adapter of another kind gets no overlay.
            auto* run = dynamic_cast<SoloCatchMe*>(&adapter);
            return run != nullptr ? new CatchMeOverlayHost(service, *run, parent) : nullptr;
        });
}

} // namespace tarvex::modes

#include "moc_catch_me_overlay_host.cpp"
