/*
 * Builds one chip for each lineup lane that has a player, once in the constructor, so a later
 * change of the lineup does not reach the strip.
 */
#include "modes/range_simulation/ui/sim_live_players_strip.h"

#include <QGridLayout>
#include <QLabel>

namespace tarvex::simulation
{

SimLivePlayersStrip::SimLivePlayersStrip(const SimulationLineup& lineup, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("simLivePlayers"));
    auto* chips = new QGridLayout(this);
    chips->setContentsMargins(0, 0, 0, 0);
    // Four chips a line: a long lineup wraps instead of widening the screen.
    for (const RealLaneAssignment& assignment : lineup.lanes) {
        if (!assignment.player) {
            continue;
        }
        auto* chip = new QLabel(QStringLiteral("\u25CF %1 — LIVE").arg(assignment.player->name), this);
        chip->setObjectName(QStringLiteral("simLivePlayer_%1").arg(assignment.lane));
        chip->setStyleSheet(QStringLiteral("QLabel { color: #3fb950; background: #0d2818; border-radius: 10px; padding: 2px 8px; }"));
        // m_count is the next free cell as well as the running total, so skipped lanes leave no
        // gap: the sixth chip (m_count 5) lands in row 1, column 1.
        chips->addWidget(chip, m_count / 4, m_count % 4);
        ++m_count;
    }
}

} // namespace tarvex::simulation

#include "moc_sim_live_players_strip.cpp"
