#pragma once

#include "range/lane_tools/lane_series_grid_model.h"

#include <QFrame>

class QGridLayout;

namespace tarvex::range
{

// The lane's sighting shots and series as a grid of shot cells with the series totals; the
// current series and the newest shot are marked.
class LaneSeriesGrid : public QFrame
{
    Q_OBJECT

public:
    explicit LaneSeriesGrid(QWidget* parent = nullptr);

    void showLane(const LaneState& lane);
    const SeriesGridModel& model() const { return m_model; }

private:
    void addRow(QGridLayout* grid, int row, const SeriesGridRow& cells, bool sighter);

    SeriesGridModel m_model;
};

} // namespace tarvex::range
