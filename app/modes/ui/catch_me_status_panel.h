#pragma once

#include <QWidget>

class QLabel;

namespace tarvex::lane_display
{
class LaneModeViews;
class DisplayStateService;
}

namespace tarvex::modes
{

class CatchMeReadout;
class SoloCatchMe;

// The lane control bar's view of a Zirav Ov ladder: the current stage and its streak in the
// stage's colour and, while a run is under way, that run's readout. Empty without a ladder.
class CatchMeStatusPanel : public QWidget
{
    Q_OBJECT

public:
    CatchMeStatusPanel(
        lane_display::DisplayStateService& service, SoloCatchMe& run, QWidget* parent = nullptr);

    void refresh();

    QString stageText() const;
    QString streakText() const;
    // None while no run is under way.
    CatchMeReadout* readout() const;

private:
    SoloCatchMe& m_run;
    QLabel* m_stage;
    // The streak's badge: the kit's painted flame, then "current/needed".
    QWidget* m_streakBadge;
    QLabel* m_flame;
    QLabel* m_streak;
    CatchMeReadout* m_readout;
};

// Puts the panel among the lane's mode views.
void installCatchMeLaneStatusPanel(lane_display::LaneModeViews& views);

} // namespace tarvex::modes
