#pragma once

#include "players/player.h"

#include <QString>

class QWidget;

namespace tarvex::academy
{

// The desktop page that plays a mode, built for the player: the page put in the solo home's slot
// for the key, "<title> is not available yet." while there is none; null outside the eight keys.
QWidget* academyModePageFor(const QString& modeKey, const players::Player& player);

} // namespace tarvex::academy
