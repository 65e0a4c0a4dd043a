#pragma once

#include "players/player.h"

#include <functional>

class QWidget;

namespace tarvex::players
{

// The club module sits above this one: it puts the builder of a player's "CLUB & COACH" card into
// the player pages when it starts. Without a builder the profile shows no card.
using AthleteClubCardBuilder = std::function<QWidget*(const Player& player, QWidget* parent)>;

} // namespace tarvex::players
