#pragma once

#include "platform/json.h"
#include "training/session.h"
#include "training/session_metadata.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::solo
{

// The solo screen's database writes and reads, as one seam so that saves can run against a store
// that hangs or fails. A save left to finish in the background holds the store by shared pointer.
class SoloStore
{
public:
    virtual ~SoloStore() = default;

    // The session row with its series and shots. Raises on failure.
    virtual QCoro::Task<> saveSession(training::Session session) = 0;
    // The finals and three-positions state maps of the session's metadata row. Raise on failure.
    virtual QCoro::Task<> saveFinalsState(QString sessionId, Json state) = 0;
    virtual QCoro::Task<> saveThreePositionState(QString sessionId, Json state) = 0;
    // Raises on failure, also when no row has the record's id.
    virtual QCoro::Task<> updateSessionMetadata(training::SessionMetadata metadata) = 0;

    // Never raise: empty object or none.
    virtual QCoro::Task<Json> loadSessionMetadataRow(QString sessionId) = 0;
    virtual QCoro::Task<std::optional<Json>> loadFinalsState(QString sessionId) = 0;
    virtual QCoro::Task<std::optional<Json>> loadThreePositionState(QString sessionId) = 0;

    // Sets only the given columns of the player's `players` row; the number of rows changed.
    // Raises on failure.
    virtual QCoro::Task<int> updatePlayerColumns(QString playerId, Json columns) = 0;
};

} // namespace tarvex::solo
