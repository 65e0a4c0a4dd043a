#pragma once

#include "lane_display/display_state.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace tarvex::shell
{
class ElidedLinesLabel;
} // namespace tarvex::shell

namespace tarvex::lane_display
{

class DisplayStateService;

// "FINAL  612.4-31x": the total in the session's scoring and the inner tens when there are any.
QString finalResultLine(const DisplayState& state, bool decimal);
// Shooter name, "BIB n", event name, joined by " · ".
QString resultInfoLine(const DisplayState& state);

// The series tiles' arrangement in a grid area: columns, rows and each tile's box.
struct SeriesGridLayout {
    int columns = 0;
    int rows = 0;
    QList<QRect> tiles;
};
SeriesGridLayout seriesGridLayout(int seriesCount, QSize area, int spacing = 8);
// The shot index ranges [from, to) of each series tile.
QList<std::pair<int, int>> seriesTileRanges(int shotCount, int seriesSize);

// Lays the series tiles out by the grid's own size.
class SeriesResultsGrid : public QWidget
{
    Q_OBJECT

public:
    explicit SeriesResultsGrid(QWidget* parent = nullptr);
    void setState(const DisplayState& state, bool decimal);
    int tileCount() const { return static_cast<int>(m_tiles.size()); }
    const SeriesGridLayout& layoutNow() const { return m_layout; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QList<QWidget*> m_tiles;
    QLabel* m_empty;
    SeriesGridLayout m_layout;
};

// The end of a lane's session: the final total, every match shot on one target and a small target
// per series. Rebuilt on every change of the state; its only action is Disconnect.
class SessionResultsScreen : public QWidget
{
    Q_OBJECT

public:
    SessionResultsScreen(
        DisplayStateService& service, std::function<void()> onDisconnect, QWidget* parent = nullptr);

    QString resultText() const;
    QString infoText() const;
    SeriesResultsGrid* grid() const { return m_grid; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void arrange();

    DisplayStateService& m_service;
    std::function<void()> m_onDisconnect;
    QLabel* m_result;
    shell::ElidedLinesLabel* m_info;
    QLabel* m_allHeader;
    QWidget* m_allCard;
    QWidget* m_allView;
    SeriesResultsGrid* m_grid;
    bool m_landscape = true;
};

} // namespace tarvex::lane_display
