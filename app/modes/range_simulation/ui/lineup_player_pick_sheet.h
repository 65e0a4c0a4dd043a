#pragma once

#include "modes/range_simulation/ui/finals_player_pick_sheet.h"

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::simulation
{

// The players to seat on one lane, searchable by name; a player already on another lane, or named
// like a ghost of the field, cannot be picked. Closes with the chosen player's id. The range final's
// sheet, with the ghost field's wording.
class LineupPlayerPickSheet : public FinalsPlayerPickSheet
{
    Q_OBJECT

public:
    LineupPlayerPickSheet(const QList<players::Player>& players, const QStringList& ghostNameKeys,
        const QStringList& seatedIds, const QString& currentId, shell::ModalOverlay* overlay,
        QWidget* parent = nullptr);
};

} // namespace tarvex::simulation
