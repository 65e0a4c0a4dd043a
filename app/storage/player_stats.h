#pragma once

#include <QString>

namespace tarvex::storage
{

class Database;

// Recomputes `bestScore` and `averageScore` of the player's row from the player's completed sessions:
// a session counts with its decimal total in finals and on air rifle targets (except the 40-shot
// match), else with its integer total; the best is over all of them, the average (one decimal) over
// the non-practice sessions above 0. A session that holds recovery placeholder shots counts with the
// total of its real match shots only, never with a stored total that may include the placeholders.
// Writes nothing when no session counts. Runs on the given connection, so callers may hold a
// transaction on it; errors pass to the caller.
void recomputePlayerStats(Database& db, const QString& playerId);

} // namespace tarvex::storage
