#pragma once

#include "players/player.h"

#include <QWidget>

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::simulation
{

// What a player picker of the range says while no player exists: where players are added.
QString noPlayersYetText();

// The players to seat on one lane; a player already on another lane, or named like a ghost of the
// field, cannot be picked. Closes with the chosen player's id.
class LineupPlayerPickSheet : public QWidget
{
    Q_OBJECT

public:
    LineupPlayerPickSheet(const QList<players::Player>& players, const QStringList& ghostNameKeys,
        const QStringList& seatedIds, const QString& currentId, shell::ModalOverlay* overlay,
        QWidget* parent = nullptr);
};

} // namespace tarvex::simulation
