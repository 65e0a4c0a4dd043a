#pragma once

#include "platform/json.h"
#include "storage/database.h"
#include "training/session_completed_hook.h"
#include "training/session_metadata.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::training
{

class SessionStore;

// The session's stored match shots: how many, and their decimal and integer sums.
struct SessionTotals {
    int count = 0;
    double decimalSum = 0.0;
    int integerSum = 0;
};

// The side record of a solo session (`session_metadata`): resume counts, finals and 3-position
// state, and the completion of a solo training session with the player's totals.
class SessionMetadataStore : public QObject
{
    Q_OBJECT

public:
    SessionMetadataStore(
        SessionStore& store, SessionCompletedHookSource sessionCompleted = {}, QObject* parent = nullptr);

    // Writes the counts (and the optional columns the table has) into the row with the record's id.
    // Raises DatabaseException "Failed to update session metadata", also when no row has that id.
    // The finals state is left alone: saveFinalsState is its one writer, so an older copy in the
    // record cannot overwrite it.
    QCoro::Task<> updateSessionMetadata(SessionMetadata metadata);
    // The session's first metadata row, or an empty object. Never raises.
    QCoro::Task<Json> getSessionMetadataRow(QString sessionId);

    // Raise DatabaseException "Failed to save 3P state" / "Failed to save finals state".
    QCoro::Task<> saveThreePositionState(QString sessionId, Json state);
    QCoro::Task<> saveFinalsState(QString sessionId, Json state);
    // Never raise. Loading the finals state makes the session's metadata row when it has none.
    QCoro::Task<std::optional<Json>> loadThreePositionState(QString sessionId);
    QCoro::Task<std::optional<Json>> loadFinalsState(QString sessionId);

    // Marks the session complete with the totals of its stored match shots and counts it, with its
    // duration in whole minutes, into the player's totals; then starts the session-completed hook.
    // The score is only logged. Never raises.
    QCoro::Task<> completeTrainingSession(QString sessionId, QString playerId, double score);

    // Over the `shots` of the session's non-sighting series; recovery placeholders do not count.
    static SessionTotals sessionTotals(storage::Database& db, const QString& sessionId);

private:
    SessionStore& m_store;
    SessionCompletedHookSource m_sessionCompleted;
};

} // namespace tarvex::training
