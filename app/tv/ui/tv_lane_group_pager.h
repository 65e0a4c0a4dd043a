#pragma once

#include "display_protocol/tv_view_data.h"

#include <QList>
#include <QTimer>
#include <QWidget>

namespace tarvex::tv
{

class TvLaneGroupTile;

// ceil(lanes / 10), at least 1 and at most 9999.
int lanePageCount(qsizetype lanes);

// The lanes ten to a page, two rows of five, turning to the next page every period while there is
// more than one. Handing it the same lanes again (a clock redraw) keeps the period running.
class TvLaneGroupPager : public QWidget
{
public:
    static constexpr int kLanesPerPage = 10;
    static constexpr int kLanesPerRow = 5;

    explicit TvLaneGroupPager(int periodMs = 8000, QWidget* parent = nullptr);

    void setLanes(const QList<display_protocol::TvGridLane>& lanes);
    void setSpacing(double spacing);

    int pageIndex() const { return m_index; }
    int pageCount() const { return lanePageCount(m_lanes.size()); }
    bool timerRunning() const { return m_timer.isActive(); }
    // What turns the pages, for a watcher of the turns themselves.
    const QTimer& periodTimer() const { return m_timer; }
    // "Page 2 / 3"; empty on a single page.
    QString pageCaption() const;
    // The tiles of the page shown, in slot order.
    QList<const TvLaneGroupTile*> shownTiles() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void restartPeriod();
    void turn();
    void showPage();
    void place();

    QList<display_protocol::TvGridLane> m_lanes;
    int m_index = 0;
    double m_spacing = 8.0;
    QTimer m_timer;
    QList<TvLaneGroupTile*> m_slots;
};

} // namespace tarvex::tv
