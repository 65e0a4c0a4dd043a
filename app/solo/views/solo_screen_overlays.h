#pragma once

#include "training/discipline_enums.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <utility>

class QWidget;

namespace tarvex::shell
{
class FrameTicker;
}

namespace tarvex::biometrics
{
class LiveHeadbandPanel;
class ShotReviewPanel;
}

namespace tarvex::solo
{

class CountdownBanner;
class HomeScreenController;
class MatchCompleteCard;
class StartMatchButton;

// The layers over the whole solo screen: the match-complete card, the completion and record
// countdown banners, the three-positions change card and "Start Match" button, and the challenge
// set-up overlay. Each is made when it is due and removed when
// it is not.
class SoloScreenOverlays : public QObject
{
    Q_OBJECT

public:
    SoloScreenOverlays(HomeScreenController& controller, shell::FrameTicker* ticker, QWidget& screen);

    void refresh();
    // Banners at the top, the rest over the whole screen; all above the screen's other layers.
    void place();

private:
    HomeScreenController& m_controller;
    QPointer<shell::FrameTicker> m_ticker;
    QWidget& m_screen;
    QPointer<MatchCompleteCard> m_completeCard;
    QPointer<CountdownBanner> m_completionBanner;
    QPointer<CountdownBanner> m_recordBanner;
    QPointer<QWidget> m_challengeSetup;
    std::pair<int, int> m_challengeSetupShows { 0, 0 };
    QPointer<QWidget> m_challengeSet;
    // The change-of-position card on its backdrop, and the button that ends a sighting.
    QPointer<QWidget> m_positionChange;
    QPointer<StartMatchButton> m_startMatch;
    // The two headband panels float above every other layer while their flags say so.
    QPointer<biometrics::LiveHeadbandPanel> m_livePanel;
    QPointer<biometrics::ShotReviewPanel> m_reviewPanel;
    std::optional<training::RiflePosition> m_positionChangeFor;

    void refreshThreePositions();
    void refreshHeadbandPanels();
    void startPositionSighting();
    void confirmSightingSkip(training::RiflePosition position);
    void startMatch();
};

} // namespace tarvex::solo
