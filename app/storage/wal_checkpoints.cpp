/*
 * SQLite calls committed() after a commit to the log, and the frames not yet copied decide what
 * follows: a checkpoint inside the commit, one on the loop's next turn, or one after a delay.
 * Deferred work arrives through the timer in turn(), or through runIfDue(), and checkpoint()
 * brings both frame counts up to date.
 */
#include "storage/wal_checkpoints.h"

#include <sqlite3.h>

#include <cstring>

namespace tarvex::storage
{

WalCheckpoints::WalCheckpoints(sqlite3* connection, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
{
    m_turn.setSingleShot(true);
    connect(&m_turn, &QTimer::timeout, this, [this] { turn(); });
    sqlite3_wal_hook(m_connection, &WalCheckpoints::committed, this);
}

WalCheckpoints::~WalCheckpoints()
{
    // Back to SQLite's own hook, at the connection settings' size.
    sqlite3_wal_autocheckpoint(m_connection, kInlineFrames);
}

void WalCheckpoints::deferToLoop()
{
    m_deferred = true;
}

int WalCheckpoints::committed(void* self, sqlite3*, const char* name, int frames)
{
    auto* checkpoints = static_cast<WalCheckpoints*>(self);
    // Attached databases report under their own names and must not disturb the counts kept for the
    // main one.
    if (name == nullptr || std::strcmp(name, "main") != 0) {
        return SQLITE_OK;
    }
    if (frames < checkpoints->m_frames) {
        // The log started again from its beginning: everything before was copied.
        checkpoints->m_copied = 0;
    }
    checkpoints->m_frames = frames;
    const int uncopied = checkpoints->uncopiedFrames();
    if (!checkpoints->m_deferred) {
        if (uncopied >= kInlineFrames) {
            checkpoints->checkpoint();
        }
    } else if (uncopied >= kBoundFrames) {
        checkpoints->checkpoint();
    } else if (uncopied >= kInlineFrames) {
        // A slow timer may already be running, so it is restarted at zero; one already set to zero
        // is left alone.
        if (!checkpoints->m_turn.isActive() || checkpoints->m_turn.interval() != 0) {
            checkpoints->m_turn.start(0);
        }
    } else if (uncopied > 0 && !checkpoints->m_turn.isActive()) {
        checkpoints->m_turn.start(kDeferredMs);
    }
    return SQLITE_OK;
}

void WalCheckpoints::turn()
{
    // Inside a transaction its own commit asks again.
    if (uncopiedFrames() > 0 && sqlite3_get_autocommit(m_connection)) {
        checkpoint();
    }
}

bool WalCheckpoints::runIfDue()
{
    if (uncopiedFrames() < kInlineFrames || !sqlite3_get_autocommit(m_connection)) {
        return false;
    }
    checkpoint();
    return true;
}

void WalCheckpoints::checkpoint()
{
    int logFrames = 0;
    int copied = 0;
    // The counts change only on success, so after a failure the frames still count as uncopied.
    // Readers can hold a passive checkpoint back: 120 frames with 80 copied leaves 40.
    if (sqlite3_wal_checkpoint_v2(m_connection, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied)
        == SQLITE_OK) {
        m_frames = logFrames;
        m_copied = copied;
    }
}

} // namespace tarvex::storage

#include "moc_wal_checkpoints.cpp"
