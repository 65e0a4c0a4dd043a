/*
 * Keeps one LaneCard per lane and lays the cards out in rows that fill the given width. setLanes
 * brings m_cards in line with the wanted lanes and stores their order; relayout then turns that
 * order and the two layout sizes into card rectangles and the grid's own height. A lane's change
 * takes another path: updateLane gives the card its new inputs, notes the lane in m_changed and
 * asks m_frame for a call, and paintChanged repaints the noted cards together. A lane in m_order
 * must have a card in m_cards, since relayout uses the card without a null check.
 */
#include "range/dashboard/ui/lane_grid.h"

#include "platform/coalesced_call.h"
#include "range/dashboard/dashboard_layout.h"

#include <cmath>

namespace tarvex::range
{

namespace
{

// One frame of a 60 Hz display.
constexpr std::chrono::milliseconds kCardFrame(16);

} // namespace

LaneGrid::LaneGrid(InputsFor inputs, ActionsFor actions, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("laneGrid"));
    m_frame = new CoalescedCall(kCardFrame, [this] { paintChanged(); }, this);
}

void LaneGrid::setLanes(const QList<int>& lanes)
{
    // Cards of lanes that are gone are deleted first. erase already returns the next position, so
    // the iterator is stepped on only when the card stays.
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (!lanes.contains(it.key())) {
            delete it.value();
            it = m_cards.erase(it);
        } else {
            ++it;
        }
    }
    for (int lane : lanes) {
        if (!m_cards.contains(lane)) {
            auto* card = new LaneCard(m_actions(lane), this);
            card->setBackdropCache(m_backdrops);
            card->setInputs(m_inputs(lane));
            if (m_decorate) {
                m_decorate(card);
            }
            // A child made after its parent is on screen stays hidden until it is shown.
            card->show();
            m_cards.insert(lane, card);
        }
    }
    m_order = lanes;
    relayout();
}

void LaneGrid::setCardDecorator(CardDecorator decorate)
{
    m_decorate = std::move(decorate);
    if (m_decorate) {
        for (LaneCard* card : std::as_const(m_cards)) {
            m_decorate(card);
        }
    }
}

void LaneGrid::updateLane(int lane)
{
    if (LaneCard* card = m_cards.value(lane)) {
        card->setInputs(m_inputs(lane), false);
        m_changed.insert(lane);
        m_frame->request();
    }
}

void LaneGrid::paintChanged()
{
    for (int lane : std::as_const(m_changed)) {
        // The lane can have left through setLanes between the request and this call, so its card
        // is looked up again and may be null.
        if (LaneCard* card = m_cards.value(lane)) {
            card->update();
        }
    }
    m_changed.clear();
}

void LaneGrid::updateAll()
{
    for (int lane : m_order) {
        updateLane(lane);
    }
}

void LaneGrid::setLayoutWidth(int width)
{
    if (width != m_layoutWidth) {
        m_layoutWidth = width;
        relayout();
    }
}

void LaneGrid::setLayoutHeight(int height)
{
    if (height != m_layoutHeight) {
        m_layoutHeight = height;
        relayout();
    }
}

QSize LaneGrid::sizeHint() const
{
    return QSize(m_layoutWidth, m_height);
}

void LaneGrid::relayout()
{
    // With the margin of 16 this is at least 232, so cards keep a positive size while
    // m_layoutWidth is still 0.
    const int width = std::max(m_layoutWidth, 2 * kLaneGridMargin + 2 * 100);
    const int laneCount = static_cast<int>(m_order.size());
    const auto cardWidthFor = [width](int columns) {
        return (width - 2.0 * kLaneGridMargin - (columns - 1) * static_cast<double>(kLaneGridSpacing))
            / columns;
    };
    const auto heightFor = [&cardWidthFor, laneCount](int columns) {
        const int rows = (laneCount + columns - 1) / columns;
        return 2.0 * kLaneGridMargin + rows * (cardWidthFor(columns) / kLaneCardAspect)
            + std::max(0, rows - 1) * kLaneGridSpacing;
    };
    m_columns = laneGridColumns(width, laneCount);
    // A few lanes on a wide window would otherwise be cards taller than the view, their names and
    // scores below its edge.
    if (m_layoutHeight > 0) {
        // Columns are added one at a time, up to one per lane and at most 8. Say 4 lanes start in
        // 2 columns at a width of 1000: they stand about 913 high, too much for a view of 800,
        // while 3 columns need about 616 and are taken if a card 314 wide is not below
        // laneCardWidth.
        const int most = std::clamp(laneCount, 2, 8);
        while (m_columns < most && heightFor(m_columns) > m_layoutHeight
            && cardWidthFor(m_columns + 1) >= laneCardWidth(width)) {
            ++m_columns;
        }
    }
    const double cardWidth = cardWidthFor(m_columns);
    const double cardHeight = cardWidth / kLaneCardAspect;
    int index = 0;
    for (int lane : m_order) {
        const int row = index / m_columns;
        const int column = index % m_columns;
        const double x = kLaneGridMargin + column * (cardWidth + kLaneGridSpacing);
        const double y = kLaneGridMargin + row * (cardHeight + kLaneGridSpacing);
        m_cards.value(lane)->setGeometry(QRectF(x, y, cardWidth, cardHeight).toRect());
        ++index;
    }
    const int rows = m_order.isEmpty() ? 0 : (static_cast<int>(m_order.size()) + m_columns - 1) / m_columns;
    m_height = static_cast<int>(
        std::ceil(2.0 * kLaneGridMargin + rows * cardHeight + std::max(0, rows - 1) * kLaneGridSpacing));
    setMinimumHeight(m_height);
    updateGeometry();
}

} // namespace tarvex::range

#include "moc_lane_grid.cpp"
