#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tarvex::shell
{
class FrameTicker;
}

namespace tarvex::solo
{

class CountdownBanner;
class HomeScreenController;
class MatchCompleteCard;

// The layers over the whole solo screen: the match-complete card, the completion and record
// countdown banners and the challenge set-up overlay. Each is made when it is due and removed when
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
};

} // namespace tarvex::solo
