#pragma once

#include "players/player.h"

#include <functional>

class QWidget;

namespace tarvex::players
{

// The club module sits above this one: it puts the builder of a player's "CLUB & COACH" card in here
// when it starts. Without a builder the profile shows no card.
using AthleteClubCardBuilder = std::function<QWidget*(const Player& player, QWidget* parent)>;

AthleteClubCardBuilder& athleteClubCardBuilder();

} // namespace tarvex::players
