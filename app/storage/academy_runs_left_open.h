#pragma once

namespace tarvex::storage
{

class Database;

// What closing the Academy runs left open did.
struct AcademyRunsClosed {
    // Runs without a single stored shot: nothing of them is worth keeping.
    int removed = 0;
    // Runs holding shots, completed with the totals of their match shots.
    int completed = 0;
};

// An Academy run (its game modes and training modules) is never resumed: a row of one still
// "in_progress" when the application starts was left by a run that ended without closing it (the
// application quit or stopped during it). Each is closed: completed with the shots it holds, its
// totals those of its match shots, or removed when it holds none; the players of the completed
// rows get their statistics again. Runs before the session recovery, which would otherwise give an
// empty row placeholder shots to keep. Errors pass to the caller.
AcademyRunsClosed closeAcademyRunsLeftOpen(Database& db);

} // namespace tarvex::storage
