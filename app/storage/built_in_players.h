#pragma once

#include "storage/preference_defaults.h"

#include <QString>

namespace tarvex::storage
{

class Database;

inline constexpr char kGuestPlayerId[] = "builtin-guest";

// Inserts the built-in guest and, when `player_events` exists, its two event rows (10 m air rifle
// primary, 10 m air pistol), each only when absent: a guest whose PIN or preferences were changed
// keeps them. Errors pass to the caller.
void seedBuiltInPlayers(Database& db, const QString& guestPin, const PreferenceDefaults& defaults);

} // namespace tarvex::storage
