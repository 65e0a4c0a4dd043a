#pragma once

#include "players/player.h"
#include "shell/ui/app_dialog.h"

#include <QList>

#include <functional>
#include <memory>

class QWidget;

namespace tarvex::players
{
class PlayerRepository;
}

namespace tarvex::simulation
{

// Hands `loaded` every stored player, for a lineup to seat, when there is a players' store;
// nothing once `screen` is gone.
void loadLineupPlayers(QWidget* screen, std::shared_ptr<players::PlayerRepository> repository,
    std::function<void(QList<players::Player>)> loaded);

// Offers a lane's players on the pick sheet that `sheet` builds over `screen`, and hands `chosen`
// the player of `everyone` whose id the sheet closes with. Nothing happens when the sheet is
// dismissed or the screen is gone by then.
void offerLineupPlayers(QWidget* screen, QList<players::Player> everyone, shell::ModalBuilder sheet,
    std::function<void(const players::Player&)> chosen);

} // namespace tarvex::simulation
