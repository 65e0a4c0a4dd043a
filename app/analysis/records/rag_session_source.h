#pragma once

#include "platform/json.h"
#include "training/event_type.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::analysis
{

// Reads of stored sessions, series and shot counts for rebuilding and updating the performance
// records. Failures raise to the caller.
class RagSessionSource
{
public:
    explicit RagSessionSource(storage::DatabaseHelper& helper);

    // The player's completed sessions of the event, oldest first: those shot in it (see
    // sessionOwnEvent) and those that tell no event.
    QCoro::Task<QList<Json>> loadCompletedSessions(QString playerId, QString eventType);
    // The session's row; none when there is no such session.
    QCoro::Task<std::optional<Json>> loadSession(QString sessionId);
    QCoro::Task<QList<Json>> loadSeries(QString sessionId);
    // Inner tens, and all shots, among the real shots of the series that were not undone.
    QCoro::Task<int> countInnerTens(QStringList seriesIds);
    QCoro::Task<int> countValidShots(QStringList seriesIds);

private:
    QCoro::Task<int> countShots(QStringList seriesIds, bool innerTensOnly);

    QPointer<storage::DatabaseHelper> m_helper;
};

// The event a session row was shot in. The row's "eventType" is the player's event at the time of
// the save, so it stands only when the session's own target agrees with it; a 10 m target that
// disagrees names its event itself. None when the row names no event.
std::optional<training::EventType> sessionOwnEvent(const Json& row);

// A series row's id as text, and its decimal total (0 when absent).
QString seriesRowId(const Json& row);
double seriesRowDecimalTotal(const Json& row);

} // namespace tarvex::analysis
