/*
 * Finds saved runs that can be cleared and deletes the chosen ones. loadCleanupCandidates reads
 * one entry per run and flags the superseded ones across the whole list; orphanSelection then
 * picks ids by that flag and by age, and deleteSelectedMatches removes the session rows behind the
 * ids it is given. Flagging has to come before selecting, because an entry alone cannot show that
 * a newer run exists.
 */
#include "modes/range_simulation/saved_sim_cleanup.h"

#include "modes/range_simulation/academy_sim_state.h"
#include "modes/range_simulation/saved_sim_groups.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/session_repository.h"

#include <QHash>

namespace tarvex::simulation
{

namespace
{

// Absent or null gives an empty text, and a value that is not a string gives its JSON text, so a
// numeric id 42 becomes "42".
QString cleanupText(const Json& row, const char* key)
{
    const auto it = row.find(key);
    if (it == row.end() || it->is_null()) {
        return {};
    }
    return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
}

constexpr qint64 kOrphanAfterMinutes = 5;

} // namespace

bool CleanupEntry::deletable(const QDateTime& now) const
{
    // The division drops part minutes: 299 seconds count as 4 and block deletion, 300 count as 5
    // and allow it. An update time after now gives no positive age and blocks it too.
    return !updatedAt || updatedAt->secsTo(now) / 60 >= kOrphanAfterMinutes;
}

CleanupEntry readCleanupEntry(const Json& row)
{
    CleanupEntry entry;
    entry.groupId = cleanupText(row, "group_id");
    entry.sourceRef = cleanupText(row, "simSourceRef");
    const QString updated = cleanupText(row, "updatedAt");
    QDateTime at = QDateTime::fromString(updated, Qt::ISODateWithMs);
    // Text that neither ISO form can read leaves updatedAt empty, which deletable() accepts.
    if (!at.isValid()) {
        at = QDateTime::fromString(updated, Qt::ISODate);
    }
    if (at.isValid()) {
        entry.updatedAt = at;
    }
    entry.playerCount = static_cast<int>(jsonInt(row, "playerCount", 0));
    const Json state = readSimStateJson(cleanupText(row, "state_json"));
    // Without a text status the entry keeps "running" and can never be flagged as superseded.
    // Lower case matters because the later comparison is with "paused".
    const auto status = state.find("operator_status");
    if (status != state.end() && status->is_string()) {
        entry.status = QString::fromStdString(status->get<std::string>()).toLower();
    }
    for (const auto& pair : simStatePairs(state, "real_player_session_ids")) {
        entry.sessionIds.append(pair.second);
    }
    return entry;
}

// Needs two passes, since the latest time of each source must be known before any entry is
// compared with it.
void markSupersededEntries(QList<CleanupEntry>& entries)
{
    QHash<QString, QDateTime> latest;
    for (const CleanupEntry& entry : entries) {
        if (entry.updatedAt) {
            // A source seen for the first time gets an invalid date here, which the next check
            // replaces with the entry's time.
            QDateTime& best = latest[entry.sourceRef];
            if (!best.isValid() || *entry.updatedAt > best) {
                best = *entry.updatedAt;
            }
        }
    }
    for (CleanupEntry& entry : entries) {
        // Of two pauses of one source at 10:00 and 11:00 only the first is flagged; equal times
        // flag neither. The later run may have any status.
        entry.superseded = entry.status == QLatin1String("paused") && entry.updatedAt
            && *entry.updatedAt < latest.value(entry.sourceRef);
    }
}

QCoro::Task<QList<CleanupEntry>> loadCleanupCandidates(storage::DatabaseHelper& database)
{
    const QList<Json> rows = co_await listSavedSimGroups(database);
    QList<CleanupEntry> entries;
    entries.reserve(rows.size());
    for (const Json& row : rows) {
        entries.append(readCleanupEntry(row));
    }
    markSupersededEntries(entries);
    co_return entries;
}

QSet<QString> orphanSelection(const QList<CleanupEntry>& entries, const QDateTime& now)
{
    QSet<QString> selection;
    for (const CleanupEntry& entry : entries) {
        if (entry.superseded && entry.deletable(now)) {
            selection.insert(entry.groupId);
        }
    }
    return selection;
}

QString CleanupOutcome::message() const
{
    QString text = QStringLiteral("Deleted %1 match%2").arg(deletedMatches).arg(deletedMatches == 1 ? QString() : QStringLiteral("es"));
    if (failedRows > 0) {
        text += QStringLiteral("  (%1 session row%2 failed)").arg(failedRows).arg(failedRows == 1 ? QString() : QStringLiteral("s"));
    }
    return text;
}

// The ids are taken by value so that they outlive each suspension; the two references must stay
// valid until the task ends.
QCoro::Task<CleanupOutcome> deleteSelectedMatches(
    storage::DatabaseHelper& database, training::SessionRepository& sessions, QStringList groupIds)
{
    CleanupOutcome outcome;
    for (const QString& groupId : groupIds) {
        storage::Database* db = co_await database.database();
        const QList<Json> rows = db->rawQuery(
            QStringLiteral("SELECT id FROM sessions WHERE academy_session_group_id = ?"), { Json(groupId) });
        bool anyDeleted = false;
        for (const Json& row : rows) {
            bool deleted = false;
            try {
                deleted = co_await sessions.deleteSession(cleanupText(row, "id"));
            } catch (const std::exception&) {
                deleted = false;
            }
            anyDeleted = anyDeleted || deleted;
            outcome.failedRows += deleted ? 0 : 1;
        }
        // A run of three rows with one failure adds one match and one failed row; a run without
        // rows adds nothing.
        outcome.deletedMatches += anyDeleted ? 1 : 0;
    }
    co_return outcome;
}

} // namespace tarvex::simulation
