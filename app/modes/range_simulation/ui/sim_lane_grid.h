#pragma once

#include "range/controller/lane_state.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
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
// "GHOST" badge, in as many columns as fit at most 220 wide. A whole field of ghosts would cost a
// card per competitor, so only the cards inside the scroll area's view exist; the ones that
// leave it wait, hidden, for the lanes that scroll in.
class SimLaneGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxCardWidth = 220;
    static constexpr int kGap = 12;
    static constexpr int kMargin = 16;
    static constexpr double kAspect = 0.78;

    explicit SimLaneGrid(SimLaneGridInputs inputs, QWidget* parent = nullptr);

    // Every card in view takes the lane manager's state again; a card whose lane, selection, check
    // or zoom changed is painted once in the next frame, the others not at all.
    void refresh();
    // The card showing the lane, or none while the lane is out of view.
    range::LaneCard* card(int lane) const { return m_cards.value(lane); }
    // The lanes whose cards are in view, in grid order.
    QList<int> shownLanes() const;
    // Every card made so far, those in view and those waiting.
    int builtCardCount() const { return static_cast<int>(m_cardLane.size()); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void watchParent();
    void layoutCards();
    int columnsFor(int width) const;
    // The part of the grid the scroll area's viewport shows, in the grid's coordinates.
    QRect viewRect() const;
    range::LaneCard* takeCard();
    void showLane(range::LaneCard* card, int lane);
    // newLane: the card comes to show the lane now and is drawn whatever it showed before.
    void placeBadge(range::LaneCard* card) const;
    void fill(range::LaneCard* card, int lane, std::optional<int> selected, const QSet<int>& checked,
        bool zoom, bool newLane) const;

    SimLaneGridInputs m_inputs;
    QList<int> m_order;
    QSet<int> m_ghosts;
    // The lanes in view and their cards.
    QHash<int, range::LaneCard*> m_cards;
    // Every card made, with the lane its actions act on, which moves with the card.
    QHash<range::LaneCard*, std::shared_ptr<int>> m_cardLane;
    QHash<range::LaneCard*, QLabel*> m_badges;
    QList<range::LaneCard*> m_spare;
    QPointer<QWidget> m_watched;
    QLabel* m_empty = nullptr;
};

} // namespace tarvex::simulation
