#pragma once

#include "training/series.h"

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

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
class ScorePanel;

// The solo screen's side column, top to bottom: the finals banner, the score panel, the phase
// control row and the series grid, which fills the rest. The score panel's switches change the
// controller's state; the totals switch belongs to the screen and goes out as totalsToggled.
class SoloSideColumn : public QWidget
{
    Q_OBJECT

public:
    SoloSideColumn(HomeScreenController& controller, shell::FrameTicker* ticker, QWidget* parent = nullptr);

    // screenSize: the whole screen's, for the panel's scale and the grid's width before the first
    // layout.
    void refresh(QSizeF screenSize, bool showTotals);

    PhaseControlRow* phaseControlRow() const { return m_phaseRow; }

Q_SIGNALS:
    void totalsToggled(bool on);

private:
    void refreshSeriesGrid(QSizeF screenSize, bool showTotals);

    HomeScreenController& m_controller;
    QPointer<shell::FrameTicker> m_ticker;
    FinalsBanner* m_finalsBanner;
    ScorePanel* m_scorePanel;
    PhaseControlRow* m_phaseRow;
    target::SeriesGrid* m_seriesGrid = nullptr;
    // The grid reads the series from here.
    QList<training::Series> m_gridSeries;
};

} // namespace tarvex::solo
