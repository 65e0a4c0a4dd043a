#pragma once

#include "platform/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::simulation
{

// One saved run as the dashboard's past matches list it.
struct PastMatchEntry {
    QString groupId;
    QString eventId = QStringLiteral("—");
    QString updatedAt;
    int playerCount = 0;
    QString status = QStringLiteral("—");

    // "<n> real player(s)" and, with an update time, "  •  " and its local "yyyy-MM-dd HH:mm".
    QString detailLine() const;
};

PastMatchEntry readPastMatchEntry(const Json& row);
QCoro::Task<QList<PastMatchEntry>> loadPastMatches(storage::DatabaseHelper& database);

// "2025-03-07 09:05" in local time; "—" without a readable time.
QString localTimeText(const QString& iso);
// The instant as the range's lists write a date and time: "2025-03-07 09:05", local.
QString localTimeText(const QDateTime& at);

} // namespace tarvex::simulation
