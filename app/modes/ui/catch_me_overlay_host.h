#pragma once

#include <QWidget>

namespace tarvex::lane_display
{
class LaneModeViews;
class DisplayStateService;
}

namespace tarvex::modes
{

class CatchMeChallengeSetOverlay;
class CatchMePlaybackOverlay;
class SoloCatchMe;

// Over the lane's shooting view while a Zirav Ov run is set up: the ghost's playback, then the
// Challenge Set card whose START hands the lane to the shooter. Invisible otherwise.
class CatchMeOverlayHost : public QWidget
{
    Q_OBJECT

public:
    CatchMeOverlayHost(
        lane_display::DisplayStateService& service, SoloCatchMe& run, QWidget* parent = nullptr);

    void refresh();

    // The one shown, or none.
    CatchMePlaybackOverlay* playbackOverlay() const;
    CatchMeChallengeSetOverlay* challengeSetOverlay() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    SoloCatchMe& m_run;
    CatchMePlaybackOverlay* m_playback;
    CatchMeChallengeSetOverlay* m_challengeSet;
};

// Puts the overlay among the lane's mode views.
void installCatchMeLaneOverlay(lane_display::LaneModeViews& views);

} // namespace tarvex::modes
