/*
 * Shows the lanes as a grid of chips, with buttons to pick all connected lanes or none, and
 * reports picks through a callback. A click never changes m_selected: it builds the new set and
 * passes it to m_onChanged, and the bar shows the pick once the owner returns it through
 * setSelected. That call and the lane manager's changed signal both lead to rebuild, which makes
 * the counter, the empty text and the chips anew from m_lanes and m_selected.
 */
#include "range/dashboard/ui/lane_selection_bar.h"

#include "range/controller/lane_manager.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/readable_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range
{

namespace
{

constexpr int kChipsPerRow = 10;

} // namespace

// The lane manager is kept as a reference and read on later clicks and rebuilds, so it must
// outlive the bar. onChanged may be empty; clicks then have no effect.
LaneSelectionBar::LaneSelectionBar(
    LaneManager& lanes, QSet<int> selected, OnChanged onChanged, QString emptyText, QWidget* parent)
    : QWidget(parent)
    , m_lanes(lanes)
    , m_selected(std::move(selected))
    , m_onChanged(std::move(onChanged))
    , m_emptyText(std::move(emptyText))
    , m_all(new QPushButton(QStringLiteral("All"), this))
    , m_none(new QPushButton(QStringLiteral("None"), this))
    , m_counter(new QLabel(this))
    , m_chips(nullptr)
    , m_empty(new QLabel(this))
{
    setObjectName(QStringLiteral("laneSelectionBar"));
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(m_all);
    row->addWidget(m_none);
    row->addStretch(1);
    row->addWidget(m_counter);
    column->addLayout(row);
    m_empty->setStyleSheet(QStringLiteral("color: #8B949E;"));
    column->addWidget(m_empty);
    connect(m_all, &QPushButton::clicked, this, [this] {
        QSet<int> connected;
        for (const LaneState& lane : m_lanes.getConnectedLanes()) {
            connected.insert(static_cast<int>(lane.lane));
        }
        if (m_onChanged) {
            m_onChanged(connected);
        }
    });
    connect(m_none, &QPushButton::clicked, this, [this] {
        if (m_onChanged) {
            m_onChanged({});
        }
    });
    connect(&m_lanes, &LaneManager::changed, this, &LaneSelectionBar::rebuild);
    rebuild();
}

void LaneSelectionBar::setSelected(QSet<int> selected)
{
    m_selected = std::move(selected);
    rebuild();
}

QString LaneSelectionBar::counterText() const
{
    return m_counter->text();
}

QPushButton* LaneSelectionBar::chip(int lane) const
{
    // Looks only inside the present chips and gives null for a lane without one. The next rebuild
    // makes new chips, so the pointer should not be kept.
    return m_chips ? m_chips->findChild<QPushButton*>(QStringLiteral("laneChip%1").arg(lane)) : nullptr;
}

bool LaneSelectionBar::showsEmptyText() const
{
    // isHidden tells whether the label itself was hidden, so the answer is right even before the
    // dialog is on screen, when isVisible would be false.
    return !m_empty->isHidden();
}

void LaneSelectionBar::rebuild()
{
    QList<LaneState> lanes = m_lanes.allLanes();
    std::sort(
        lanes.begin(), lanes.end(), [](const LaneState& a, const LaneState& b) { return a.lane < b.lane; });
    int connected = 0;
    for (const LaneState& lane : lanes) {
        connected += lane.connected ? 1 : 0;
    }
    // The second number counts connected lanes, not chips: with 6 lanes, 4 of them connected and 2
    // picked, it reads "Selected: 2 / 4".
    m_counter->setText(QStringLiteral("Selected: %1 / %2").arg(m_selected.size()).arg(connected));
    m_empty->setText(m_emptyText);
    m_empty->setVisible(lanes.isEmpty());
    delete m_chips;
    m_chips = new QWidget(this);
    auto* grid = new QGridLayout(m_chips);
    grid->setContentsMargins(0, 0, 0, 0);
    int index = 0;
    for (const LaneState& lane : lanes) {
        const int number = static_cast<int>(lane.lane);
        auto* chip = new QPushButton(QStringLiteral("L%1").arg(number), m_chips);
        chip->setObjectName(QStringLiteral("laneChip%1").arg(number));
        chip->setFixedSize(44, 28);
        const bool picked = m_selected.contains(number);
        chip->setEnabled(lane.connected);
        // A picked lane that is not connected stays in the set, but its chip is disabled and drawn
        // plain.
        if (lane.connected && picked) {
            chip->setStyleSheet(QStringLiteral("background: #FF6B35; color: %1; font-weight: bold;")
                                    .arg(shell::readableTextOn(shell::palette::primary).name()));
        }
        connect(chip, &QPushButton::clicked, this, [this, number] {
            QSet<int> copy = m_selected;
            // remove returns false when the lane was not in the set, which makes this a toggle:
            // from {1, 3}, chip 3 gives {1} and chip 2 gives {1, 2, 3}.
            if (!copy.remove(number)) {
                copy.insert(number);
            }
            if (m_onChanged) {
                m_onChanged(copy);
            }
        });
        grid->addWidget(chip, index / kChipsPerRow, index % kChipsPerRow);
        ++index;
    }
    // The cast relies on the constructor having installed a QVBoxLayout. The chips are added last,
    // below the buttons and the empty text.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_chips);
}

} // namespace tarvex::range

#include "moc_lane_selection_bar.cpp"
