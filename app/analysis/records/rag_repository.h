#pragma once

#include "platform/json.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <QCoroTask>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::analysis
{

// Row access to player_performance_rag. Failures raise to the caller.
class RagRepository
{
public:
    explicit RagRepository(storage::DatabaseHelper& helper);

    // Every column of the player's rows for the event, in no particular order.
    QCoro::Task<QList<Json>> queryRagRows(QString playerId, QString eventType);
    // The rows stored under the player id "0".
    QCoro::Task<> deletePlaceholderRows();
    // Inserts the row of ragToMap, or updates the stored one of the same player, event and mode.
    QCoro::Task<> upsertRagRow(Json row);

private:
    QPointer<storage::DatabaseHelper> m_helper;
};

} // namespace tarvex::analysis
