#pragma once

#include <QObject>
#include <QTimer>

struct sqlite3;

namespace tarvex::storage
{

// When a connection's write-ahead log is copied back into the database file. SQLite's own rule
// runs that checkpoint inside the commit that fills the log past its size, so the commit's caller
// waits for the copy and both of its disk syncs before it can go on: on a range, the shots of that
// commit wait to be handed on. Deferred to the loop, the checkpoint runs on the loop's next turn
// after the commit that made it due, when that commit's work has gone on. It comes at the same
// size as SQLite's own: each of its syncs waits for the disk in proportion to what the log took
// since the last one, and a log let grow to 1,000 frames held a range's one thread for some 50 ms
// three times a second, which every shot arriving meanwhile waited out. A log that grows slowly is
// copied a second after its first uncopied commit. A log that is never checkpointed so is still
// checkpointed inside the commit that takes it to its bound, so it never grows without end.
class WalCheckpoints : public QObject
{
    Q_OBJECT

public:
    // Frames of the log after which a checkpoint is due (the connection settings'
    // wal_autocheckpoint): inside the commit, or deferred, on the loop's next turn.
    static constexpr int kInlineFrames = 100;
    // Frames after which a commit checkpoints at once even when deferred.
    static constexpr int kBoundFrames = 4000;
    // Deferred, a log that grows slowly is copied this long after its first uncopied commit: the log
    // reaches the disk at a checkpoint, so this bounds what a power cut can take back.
    static constexpr int kDeferredMs = 1000;

    // Takes over the connection's write-ahead-log hook until it is destroyed (which must be before
    // the connection closes) and then gives it back to SQLite's own rule.
    explicit WalCheckpoints(sqlite3* connection, QObject* parent = nullptr);
    ~WalCheckpoints() override;

    // From now on a due checkpoint waits for the loop's next turn.
    void deferToLoop();
    bool isDeferred() const { return m_deferred; }

    // A passive checkpoint when one is due: it copies what no reader still needs and never waits
    // for a reader or a writer. False when none was due or a transaction is open on the connection
    // (its commit makes it due again).
    bool runIfDue();
    // Frames in the log that no checkpoint of this connection has copied yet.
    int uncopiedFrames() const { return m_frames - m_copied; }

private:
    static int committed(void* self, sqlite3* connection, const char* name, int frames);
    void turn();
    void checkpoint();

    sqlite3* m_connection;
    QTimer m_turn;
    bool m_deferred = false;
    int m_frames = 0;
    int m_copied = 0;
};

} // namespace tarvex::storage
