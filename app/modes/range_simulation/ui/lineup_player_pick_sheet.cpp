#include "modes/range_simulation/ui/lineup_player_pick_sheet.h"

namespace tarvex::simulation
{

LineupPlayerPickSheet::LineupPlayerPickSheet(const QList<players::Player>& players,
    const QStringList& ghostNameKeys, const QStringList& seatedIds, const QString& currentId,
    shell::ModalOverlay* overlay, QWidget* parent)
    : FinalsPlayerPickSheet(players, ghostNameKeys, seatedIds, currentId,
        { QStringLiteral("lineupPlayerPickSheet"), QStringLiteral("lineupPlayerSearch"),
            QStringLiteral("pickPlayer_"), QStringLiteral("pickPlayerNote_"),
            QStringLiteral("lineupPlayerNone"),
            QStringLiteral("Already in the ghost field — pick a different player.") },
        overlay, parent)
{
}

} // namespace tarvex::simulation

#include "moc_lineup_player_pick_sheet.cpp"
