#pragma once

#include "players/player.h"

#include <QString>

class QWidget;

namespace tarvex::players
{
struct PlayerPages;
}

namespace tarvex::academy
{

// The desktop page that plays a mode, built for the player: the page the solo home's pages hold
// for the key, "<title> is not available yet." while there is none; null outside the eight keys.
QWidget* academyModePageFor(
    const players::PlayerPages* pages, const QString& modeKey, const players::Player& player);

} // namespace tarvex::academy
