#pragma once

#include <QString>
#include <QStringList>

namespace tarvex::storage
{
class Database;
}

namespace tarvex::simulation
{

// What closing a range final's session rows did.
struct RangeFinalRowsClosed {
    // Rows without a stored shot: the final never got going for them, so they go.
    int removed = 0;
    // Rows holding shots, kept with their shots and given the closing status.
    int closed = 0;
};

// The session rows of a range final that is no longer running, so that none stays in progress.
// A closed row keeps the totals of its stored shots. A finished final's rows take the status word of
// every finished session ("complete"), as a qualification's rows do; a left one's "abandoned".
class RangeFinalRows
{
public:
    static constexpr const char* completeStatus = "complete";
    static constexpr const char* abandonedStatus = "abandoned";

    // The rows named that are still in progress given `status`; as abandoned, those without a shot
    // are removed instead (a completed final keeps every seat's row). Throws on a database failure.
    static RangeFinalRowsClosed close(
        storage::Database& db, const QStringList& sessionIds, const QString& status);
    // Every range final's row still in progress: at start-up no final is running, so these are
    // left from a controller that stopped in the middle of one. They are closed as abandoned.
    static RangeFinalRowsClosed closeInterrupted(storage::Database& db);
};

} // namespace tarvex::simulation
