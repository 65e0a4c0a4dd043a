#pragma once

#include "training/series.h"

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

class QPushButton;

namespace tarvex::shell
{
class FrameTicker;
}

namespace tarvex::target
{
class SeriesGrid;
}

namespace tarvex::solo
{

class FinalsBanner;
class HomeScreenController;
class PhaseControlRow;
class Rifle3PProgressPanel;
class RiflePositionChip;
class ScorePanel;
class ToggleSwitch;

// The solo screen's side column, top to bottom: the score panel, the finals banner, the phase
// control row, the three-positions progress row, the finals skip button, the "Show Sighting Shots"
// switch and the series grid, which fills the rest; items that do not apply take no space. The
// score panel's switches change the controller's state; the totals switch belongs to the screen
// and goes out as totalsToggled.
class SoloSideColumn : public QWidget
{
    Q_OBJECT

public:
    SoloSideColumn(HomeScreenController& controller, shell::FrameTicker* ticker, QWidget* parent = nullptr);

    // screenSize: the whole screen's, for the panel's scale and the grid's width before the first
    // layout.
    void refresh(QSizeF screenSize, bool showTotals);

    PhaseControlRow* phaseControlRow() const { return m_phaseRow; }
    QPushButton* finalsSkipButton() const { return m_finalsSkip; }
    QWidget* sightingShotsSwitch() const { return m_sightingRow; }

Q_SIGNALS:
    void totalsToggled(bool on);

private:
    void refreshSeriesGrid(QSizeF screenSize, bool showTotals);
    void refreshRifle3PRow();
    void refreshFinalsSkip();
    void refreshSightingSwitch(QSizeF screenSize);

    HomeScreenController& m_controller;
    QPointer<shell::FrameTicker> m_ticker;
    FinalsBanner* m_finalsBanner;
    ScorePanel* m_scorePanel;
    PhaseControlRow* m_phaseRow;
    QWidget* m_rifle3PRow;
    Rifle3PProgressPanel* m_progress;
    RiflePositionChip* m_chip;
    QPushButton* m_finalsSkip;
    QWidget* m_sightingRow;
    ToggleSwitch* m_sightingSwitch;
    target::SeriesGrid* m_seriesGrid = nullptr;
    // The grid reads the series from here.
    QList<training::Series> m_gridSeries;
};

} // namespace tarvex::solo
