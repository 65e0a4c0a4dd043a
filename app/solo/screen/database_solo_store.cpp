/*
 * Writes and reads solo sessions through two stores it does not own, except for a metadata store
 * it may create for itself. Session and player writes go to the session store; finals,
 * three-position and metadata state go to the metadata store. Both are held by pointers that turn
 * null when the store is destroyed, and the two directions treat that differently: a write throws,
 * a load answers as if nothing had been saved.
 */
#include "solo/screen/database_solo_store.h"

#include "storage/database.h"
#include "training/session_metadata_store.h"
#include "training/session_store.h"

#include <stdexcept>

namespace tarvex::solo
{

namespace
{

const QString kPlayers = QStringLiteral("players");
const QString kMetadata = QStringLiteral("session_metadata");

} // namespace

// Both stores belong to the caller. m_ownMetadata stays empty here, so destroying this object
// leaves the given metadata store alone.
DatabaseSoloStore::DatabaseSoloStore(
    training::SessionStore& sessions, training::SessionMetadataStore& metadata)
    : m_sessions(&sessions)
    , m_metadata(&metadata)
{
}

// Relies on m_ownMetadata being declared before m_metadata: members are initialised in declaration
// order, so get() here finds the new store. Moving the declaration below m_metadata would read the
// pointer before it exists.
DatabaseSoloStore::DatabaseSoloStore(training::SessionStore& sessions)
    : m_ownMetadata(std::make_unique<training::SessionMetadataStore>(sessions))
    , m_sessions(&sessions)
    , m_metadata(m_ownMetadata.get())
{
}

DatabaseSoloStore::~DatabaseSoloStore() = default;

// The writes reach the store through this check, so a lost store fails loudly instead of dropping
// a session. Inside the coroutines the exception is kept in the task and reaches the caller when
// it awaits the task.
training::SessionStore& DatabaseSoloStore::sessions() const
{
    if (!m_sessions) {
        throw std::runtime_error("the session store is gone");
    }
    return *m_sessions;
}

training::SessionMetadataStore& DatabaseSoloStore::metadata() const
{
    if (!m_metadata) {
        throw std::runtime_error("the session metadata store is gone");
    }
    return *m_metadata;
}

QCoro::Task<> DatabaseSoloStore::saveSession(training::Session session)
{
    co_await sessions().saveSessionCritical(std::move(session));
}

QCoro::Task<> DatabaseSoloStore::saveFinalsState(QString sessionId, Json state)
{
    co_await metadata().saveFinalsState(std::move(sessionId), std::move(state));
}

QCoro::Task<> DatabaseSoloStore::saveThreePositionState(QString sessionId, Json state)
{
    co_await metadata().saveThreePositionState(std::move(sessionId), std::move(state));
}

QCoro::Task<> DatabaseSoloStore::updateSessionMetadata(training::SessionMetadata record)
{
    // Both ids are copied out because the lambda needs them and record itself is moved away in the
    // last step.
    const QString id = record.id;
    const QString sessionId = record.sessionId;
    // Named first: GCC 12 destroys a lambda written inside a co_await expression twice.
    auto ensureRow = [id, sessionId](storage::Database& db) {
        Json row = Json::object();
        row["id"] = id;
        row["sessionId"] = sessionId;
        // Ignore makes this step repeatable: an insert that conflicts with a row already there
        // leaves that row and its values as they are, and the update below does the real writing.
        db.insert(kMetadata, row, storage::ConflictAction::Ignore);
    };
    // Awaited to its end before the update starts, because the update needs the row to exist.
    co_await sessions().runTransaction(QStringLiteral("ensure_metadata_") + sessionId, std::move(ensureRow));
    co_await metadata().updateSessionMetadata(std::move(record));
}

QCoro::Task<Json> DatabaseSoloStore::loadSessionMetadataRow(QString sessionId)
{
    // Checked here instead of through metadata(), which would throw: a restore without a store
    // gets an empty row and goes on.
    if (!m_metadata) {
        co_return Json::object();
    }
    co_return co_await m_metadata->getSessionMetadataRow(std::move(sessionId));
}

QCoro::Task<std::optional<Json>> DatabaseSoloStore::loadFinalsState(QString sessionId)
{
    // A lost store looks the same to the caller as a session without a saved finals state.
    if (!m_metadata) {
        co_return std::nullopt;
    }
    co_return co_await m_metadata->loadFinalsState(std::move(sessionId));
}

QCoro::Task<std::optional<Json>> DatabaseSoloStore::loadThreePositionState(QString sessionId)
{
    if (!m_metadata) {
        co_return std::nullopt;
    }
    co_return co_await m_metadata->loadThreePositionState(std::move(sessionId));
}

QCoro::Task<int> DatabaseSoloStore::updatePlayerColumns(QString playerId, Json columns)
{
    // The id and the columns are captured by value, so the closure does not depend on the
    // coroutine's parameters. It is named before the co_await for the same reason as ensureRow
    // above.
    auto write = [playerId, columns](storage::Database& db) {
        return db.update(kPlayers, columns, QStringLiteral("id = ?"), { playerId });
    };
    // The result of the update passes through the transaction to the caller.
    co_return co_await sessions().runTransaction(
        QStringLiteral("update_player_") + playerId, std::move(write));
}

} // namespace tarvex::solo
