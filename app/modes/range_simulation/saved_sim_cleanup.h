#pragma once

#include "platform/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
}
namespace tarvex::training
{
class SessionRepository;
}

namespace tarvex::simulation
{

// One saved run as the cleanup screen lists it.
struct CleanupEntry {
    QString groupId;
    QString sourceRef;
    std::optional<QDateTime> updatedAt;
    int playerCount = 0;
    QString status = QStringLiteral("running");
    QStringList sessionIds;
    // An older saved pause of a run of the same event that was saved again later.
    bool superseded = false;

    // No update time, or one at least five whole minutes before now: nothing is writing it any more.
    bool deletable(const QDateTime& now) const;
};

CleanupEntry readCleanupEntry(const Json& row);
// Flags the superseded entries in one pass, with the latest update per event.
void markSupersededEntries(QList<CleanupEntry>& entries);
QCoro::Task<QList<CleanupEntry>> loadCleanupCandidates(storage::DatabaseHelper& database);
// The group ids the screen opens with selected: superseded and deletable.
QSet<QString> orphanSelection(const QList<CleanupEntry>& entries, const QDateTime& now);

struct CleanupOutcome {
    // Runs of which at least one row went.
    int deletedMatches = 0;
    int failedRows = 0;

    // "Deleted <n> match(es)", with "  (<f> session row(s) failed)" when any failed.
    QString message() const;
};

// Deletes every row of each run by its group id, one row at a time with its series and shots;
// a row that cannot be deleted is counted and the others go on.
QCoro::Task<CleanupOutcome> deleteSelectedMatches(
    storage::DatabaseHelper& database, training::SessionRepository& sessions, QStringList groupIds);

} // namespace tarvex::simulation
