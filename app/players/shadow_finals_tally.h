#pragma once

#include "platform/json.h"

// How a player's Rizuro Vorize history rows count: wins, ties and per-event tallies.
namespace tarvex::players
{

// The row's "isWin" is the integer 1.
bool isShadowFinalsWin(const Json& row);
// The row's "isTied" is the integer 1.
bool isShadowFinalsTie(const Json& row);
// {"total": 0, "wins": 0}, a fresh map on every call.
Json newEventTally();
// Counts the row in its event code's tally, made on first meeting the code: every row adds to
// "total", only a win to "wins" (a tie is not a win).
void addToEventTallies(Json& perEvent, const Json& row);

} // namespace tarvex::players
