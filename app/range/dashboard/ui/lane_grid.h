#pragma once

#include "range/dashboard/ui/lane_card.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>

namespace tarvex
{
class CoalescedCall;
} // namespace tarvex

namespace tarvex::range
{

// The grid of lane cards: columns from the width and the number of lanes,
// 16 pixels around, 12 between, cards 1.1 times as wide as high. Cards are
// made and dropped only when lanes come or go; a lane's change reaches its
// card alone, and the cards that changed are repainted together once per
// frame, however many shots came in between.
class LaneGrid : public QWidget
{
    Q_OBJECT

public:
    using InputsFor = std::function<LaneCardInputs(int lane)>;
    using ActionsFor = std::function<LaneCardActions(int lane)>;
    // Adds to each card what a later service brings (the headband chip); run for every card, also later ones.
    using CardDecorator = std::function<void(LaneCard* card)>;

    LaneGrid(InputsFor inputs, ActionsFor actions, QWidget* parent = nullptr);

    // Lanes ascending; existing cards are kept.
    void setLanes(const QList<int>& lanes);
    // The card holds the lane's inputs at once; it is repainted with the next frame.
    void updateLane(int lane);
    void updateAll();
    LaneCard* card(int lane) const { return m_cards.value(lane); }
    QList<int> lanes() const { return m_order; }
    int columns() const { return m_columns; }
    void setCardDecorator(CardDecorator decorate);
    // The width the grid lays out for; the scroll area's viewport width.
    void setLayoutWidth(int width);
    // The height the viewport shows: where more columns of cards no narrower than their least
    // width let every row fit into it, the grid takes them.
    void setLayoutHeight(int height);

    QSize sizeHint() const override;

private:
    void relayout();
    void paintChanged();

    InputsFor m_inputs;
    ActionsFor m_actions;
    CardDecorator m_decorate;
    QHash<int, LaneCard*> m_cards;
    QList<int> m_order;
    int m_layoutWidth = 0;
    int m_layoutHeight = 0;
    int m_columns = 2;
    int m_height = 0;
    QSet<int> m_changed;
    CoalescedCall* m_frame = nullptr;
    // One for all the cards: lanes shooting alike step their faces through the same zooms.
    std::shared_ptr<FaceBackdropCache> m_backdrops = std::make_shared<FaceBackdropCache>();
};

} // namespace tarvex::range
