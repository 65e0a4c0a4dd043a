#pragma once

#include "range/controller/lane_state.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace tarvex::range
{
class LaneCard;
class LaneManager;
} // namespace tarvex::range

namespace tarvex::simulation
{

// What the grid takes from the live screen, which owns the selection.
struct SimLaneGridInputs {
    const range::LaneManager* lanes = nullptr;
    QList<int> realLanes;
    QList<int> ghostLanes;
    std::function<std::optional<int>()> selectedLane;
    std::function<QSet<int>()> selection;
    std::function<bool()> autoZoom;
    std::function<void(int lane)> select;
    std::function<void(int lane)> toggleChecked;
};

// The dashboard's lane cards for the simulation: the real lanes, then the ghost lanes with a
// "GHOST" badge, in as many columns as fit at most 220 wide.
class SimLaneGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxCardWidth = 220;
    static constexpr int kGap = 12;
    static constexpr int kMargin = 16;
    static constexpr double kAspect = 0.78;

    explicit SimLaneGrid(SimLaneGridInputs inputs, QWidget* parent = nullptr);

    // Every card takes the lane manager's state again; the paint follows once.
    void refresh();
    range::LaneCard* card(int lane) const { return m_cards.value(lane); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutCards();
    int columnsFor(int width) const;

    SimLaneGridInputs m_inputs;
    QList<int> m_order;
    QHash<int, range::LaneCard*> m_cards;
    QLabel* m_empty = nullptr;
};

} // namespace tarvex::simulation
