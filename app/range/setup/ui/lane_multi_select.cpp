/*
 * Draws one checkable chip per configured lane and reports the chosen set through a callback.
 * Clicks on chips and on All or None end in choose(), which stores the set, redraws and then
 * notifies. A change in the lane manager only redraws, so the selection stays as it is and the
 * callback is not run. The chips are rebuilt from scratch on each redraw, so the stored set, not
 * the buttons, holds the state.
 */
#include "range/setup/ui/lane_multi_select.h"

#include "shell/ui/readable_text.h"
#include "range/controller/lane_manager.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range
{

LaneMultiSelect::LaneMultiSelect(LaneManager& lanes, QSet<int> selection,
    std::function<void(const QSet<int>&)> onChanged, QString emptyText, QColor accent, QWidget* parent)
    : QWidget(parent)
    , m_lanes(lanes)
    , m_selection(std::move(selection))
    , m_onChanged(std::move(onChanged))
    , m_emptyText(std::move(emptyText))
    , m_accent(accent)
    , m_count(new QLabel(this))
    , m_chips(new QWidget(this))
{
    setObjectName(QStringLiteral("laneMultiSelect"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral("All"), this);
    all->setObjectName(QStringLiteral("laneSelectAll"));
    auto* none = new QPushButton(QStringLiteral("None"), this);
    none->setObjectName(QStringLiteral("laneSelectNone"));
    m_count->setObjectName(QStringLiteral("laneSelectCount"));
    bar->addWidget(all);
    bar->addWidget(none);
    bar->addStretch(1);
    bar->addWidget(m_count);
    layout->addLayout(bar);
    // Installs itself as the layout of m_chips; refresh() casts that layout to QGridLayout without
    // a check, so the type must stay the same.
    new QGridLayout(m_chips);
    layout->addWidget(m_chips);
    connect(all, &QPushButton::clicked, this, [this] {
        QSet<int> connected;
        // All replaces the selection with the connected lanes, so a chosen lane that has lost its
        // connection drops out.
        for (const LaneState& lane : m_lanes.getConnectedLanes()) {
            connected.insert(int(lane.lane));
        }
        choose(connected);
    });
    connect(none, &QPushButton::clicked, this, [this] { choose({}); });
    connect(&m_lanes, &LaneManager::changed, this, &LaneMultiSelect::refresh);
    refresh();
}

void LaneMultiSelect::choose(QSet<int> selection)
{
    m_selection = std::move(selection);
    refresh();
    if (m_onChanged) {
        m_onChanged(m_selection);
    }
}

void LaneMultiSelect::refresh()
{
    auto* grid = static_cast<QGridLayout*>(m_chips->layout());
    while (QLayoutItem* item = grid->takeAt(0)) {
        // takeAt() only detaches the item, so the widget and its layout item must each be deleted.
        delete item->widget();
        delete item;
    }
    QList<int> numbers = m_lanes.laneNumbers();
    std::sort(numbers.begin(), numbers.end());
    const int connected = int(m_lanes.getConnectedLanes().size());
    // The first number counts every chosen lane, even one that is disconnected or no longer
    // configured; the second counts connected lanes only. Three chosen with two connected reads
    // "Selected: 3 / 2".
    m_count->setText(QStringLiteral("Selected: %1 / %2").arg(m_selection.size()).arg(connected));
    if (numbers.isEmpty()) {
        auto* empty = new QLabel(m_emptyText, m_chips);
        empty->setObjectName(QStringLiteral("laneSelectEmpty"));
        grid->addWidget(empty, 0, 0);
        return;
    }
    constexpr int kChipColumns = 8;
    int index = 0;
    for (int lane : numbers) {
        const LaneState* state = m_lanes.lanePointer(lane);
        auto* chip = new QPushButton(QStringLiteral("L%1").arg(lane), m_chips);
        chip->setObjectName(QStringLiteral("laneChip%1").arg(lane));
        chip->setCheckable(true);
        chip->setChecked(m_selection.contains(lane));
        // A chosen lane that disconnects stays checked, but its chip can't be clicked.
        chip->setEnabled(state != nullptr && state->connected);
        if (chip->isChecked()) {
            chip->setStyleSheet(shell::filledButtonStyle(m_accent));
        }
        connect(chip, &QPushButton::clicked, this, [this, lane] {
            QSet<int> next = m_selection;
            // remove() returns false for a lane that is not in the set, which makes this a toggle:
            // from {1, 4}, a click on 4 gives {1} and a click on 2 gives {1, 2, 4}.
            if (!next.remove(lane)) {
                next.insert(lane);
            }
            // The chip under the pointer goes with the redraw: the redraw waits for the event loop.
            QMetaObject::invokeMethod(
                this, [this, next] { choose(next); }, Qt::QueuedConnection);
        });
        // Fills the grid row by row: with eight columns, index 9 lands in row 1, column 1.
        grid->addWidget(chip, index / kChipColumns, index % kChipColumns);
        ++index;
    }
}

} // namespace tarvex::range

#include "moc_lane_multi_select.cpp"
