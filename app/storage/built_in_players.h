#pragma once

#include "storage/preference_defaults.h"

#include <QString>
#include <QStringList>

namespace tarvex::storage
{

class Database;

// The one built-in athlete, as the program knows it; the seed row and the player records both read
// these. Events are bare value names.
inline constexpr char kGuestPlayerId[] = "builtin-guest";
inline constexpr char kGuestPlayerName[] = "Guest";
inline constexpr int kGuestPlayerAge = 25;
inline constexpr bool kGuestPlayerIsMale = true;
inline constexpr char kGuestPrimaryEvent[] = "airRifle10m";
const QStringList& guestFurtherEvents();

// Ids of the built-in athletes earlier versions shipped: no longer seeded, still recognised.
const QStringList& retiredBuiltInPlayerIds();

// Inserts the built-in guest and, when `player_events` exists, its two event rows (10 m air rifle
// primary, 10 m air pistol), each only when absent: a guest whose PIN or preferences were changed
// keeps them. Errors pass to the caller.
void seedBuiltInPlayers(Database& db, const QString& guestPin, const PreferenceDefaults& defaults);

} // namespace tarvex::storage
