#include "modes/range_simulation/ui/sim_lane_grid.h"

#include "range/controller/lane_manager.h"
#include "range/dashboard/ui/lane_card.h"

#include <QLabel>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace tarvex::simulation
{

SimLaneGrid::SimLaneGrid(SimLaneGridInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("simLaneGrid"));
    m_order = m_inputs.realLanes + m_inputs.ghostLanes;
    m_empty = new QLabel(QStringLiteral("No lanes yet — bridge is still setting up."), this);
    m_empty->setObjectName(QStringLiteral("simLaneGridEmpty"));
    m_empty->setStyleSheet(QStringLiteral("color: #8b949e;"));
    m_empty->setVisible(m_order.isEmpty());
    for (int lane : m_order) {
        const bool ghost = m_inputs.ghostLanes.contains(lane);
        range::LaneCardActions actions;
        actions.onTap = [this, lane] {
            if (m_inputs.select) {
                m_inputs.select(lane);
            }
        };
        // A ghost lane is never part of the selection: its check box does nothing.
        actions.onToggleCheck = [this, lane, ghost] {
            if (!ghost && m_inputs.toggleChecked) {
                m_inputs.toggleChecked(lane);
            }
        };
        auto* card = new range::LaneCard(std::move(actions), this);
        if (ghost) {
            auto* badge = new QLabel(QStringLiteral("GHOST"), card);
            badge->setObjectName(QStringLiteral("simGhostBadge_%1").arg(lane));
            badge->setStyleSheet(QStringLiteral("QLabel { color: #ff8a00; background: rgba(255,138,0,40); "
                                                "border-radius: 4px; padding: 1px 4px; "
                                                "font-size: 9px; font-weight: bold; }"));
            badge->adjustSize();
        }
        m_cards.insert(lane, card);
    }
    refresh();
}

int SimLaneGrid::columnsFor(int width) const
{
    const int inner = std::max(1, width - 2 * kMargin);
    return std::max(1, static_cast<int>(std::ceil(double(inner + kGap) / double(kMaxCardWidth + kGap))));
}

int SimLaneGrid::heightForWidth(int width) const
{
    if (m_order.isEmpty()) {
        return 2 * kMargin + 40;
    }
    const int columns = columnsFor(width);
    const int cardWidth = (width - 2 * kMargin - (columns - 1) * kGap) / columns;
    const int cardHeight = static_cast<int>(cardWidth / kAspect);
    const int rows = static_cast<int>((m_order.size() + columns - 1) / columns);
    return 2 * kMargin + rows * cardHeight + (rows - 1) * kGap;
}

QSize SimLaneGrid::sizeHint() const
{
    return { 4 * kMaxCardWidth, heightForWidth(4 * kMaxCardWidth) };
}

void SimLaneGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutCards();
}

void SimLaneGrid::layoutCards()
{
    m_empty->setGeometry(kMargin, kMargin, std::max(0, width() - 2 * kMargin), 40);
    if (m_order.isEmpty()) {
        return;
    }
    const int columns = columnsFor(width());
    const int cardWidth = std::max(40, (width() - 2 * kMargin - (columns - 1) * kGap) / columns);
    const int cardHeight = static_cast<int>(cardWidth / kAspect);
    for (qsizetype index = 0; index < m_order.size(); ++index) {
        range::LaneCard* card = m_cards.value(m_order[index]);
        const int column = static_cast<int>(index % columns);
        const int row = static_cast<int>(index / columns);
        card->setGeometry(kMargin + column * (cardWidth + kGap), kMargin + row * (cardHeight + kGap),
            cardWidth, cardHeight);
        if (auto* badge = card->findChild<QLabel*>()) {
            badge->move(cardWidth - badge->width() - 4, 4);
            badge->raise();
        }
    }
    setMinimumHeight(heightForWidth(width()));
}

void SimLaneGrid::refresh()
{
    if (m_inputs.lanes == nullptr) {
        return;
    }
    const std::optional<int> selected = m_inputs.selectedLane ? m_inputs.selectedLane() : std::nullopt;
    const QSet<int> checked = m_inputs.selection ? m_inputs.selection() : QSet<int>();
    const bool zoom = !m_inputs.autoZoom || m_inputs.autoZoom();
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it) {
        const range::LaneState* state = m_inputs.lanes->lanePointer(it.key());
        if (state == nullptr) {
            continue;
        }
        range::LaneCardInputs inputs;
        inputs.laneState = *state;
        inputs.isFocused = selected == it.key();
        inputs.isChecked = !m_inputs.ghostLanes.contains(it.key()) && checked.contains(it.key());
        inputs.autoZoom = zoom;
        if (state->shooter && state->shooter->club) {
            inputs.shooterClub = *state->shooter->club;
        }
        it.value()->setInputs(std::move(inputs), false);
        it.value()->update();
    }
}

} // namespace tarvex::simulation
