/*
 * Turns the saved-run rows into entries for a list of past matches and builds their display texts.
 * loadPastMatches keeps the order of listSavedSimGroups and makes one entry per row; missing
 * details become a dash or are left out, and the row still appears.
 */
#include "modes/range_simulation/saved_sim_past_matches.h"

#include "modes/range_simulation/academy_sim_state.h"
#include "modes/range_simulation/saved_sim_groups.h"

#include <QDateTime>

namespace tarvex::simulation
{

namespace
{

// A value that is not a string comes back as its JSON text, so callers only have to test for
// empty.
QString pastMatchText(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return {};
    }
    return it->is_string() ? QString::fromStdString(it->get<std::string>())
                           : QString::fromStdString(it->dump());
}

} // namespace

QString localTimeText(const QString& iso)
{
    QDateTime at = QDateTime::fromString(iso, Qt::ISODateWithMs);
    // Times without milliseconds get a second try before the dash is used.
    if (!at.isValid()) {
        at = QDateTime::fromString(iso, Qt::ISODate);
    }
    return at.isValid() ? localTimeText(at) : QStringLiteral("—");
}

QString localTimeText(const QDateTime& at)
{
    // The shown date can differ from the stored one: 23:30 UTC reads as 01:30 of the next day at
    // UTC+2.
    return at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString PastMatchEntry::detailLine() const
{
    QString text = QStringLiteral("%1 real player%2")
                       .arg(playerCount)
                       .arg(playerCount == 1 ? QString() : QStringLiteral("s"));
    // Separator and time are dropped together when there is no update time.
    if (!updatedAt.isEmpty()) {
        text += QStringLiteral("  •  ") + localTimeText(updatedAt);
    }
    return text;
}

PastMatchEntry readPastMatchEntry(const Json& row)
{
    PastMatchEntry entry;
    entry.groupId = pastMatchText(row, "group_id");
    const Json state = readSimStateJson(pastMatchText(row, "state_json"));
    const QString eventId = pastMatchText(state, "event_id");
    const QString source = pastMatchText(row, "simSourceRef");
    // The snapshot's event id wins, then the row's simSourceRef, then a dash.
    entry.eventId = !eventId.isEmpty() ? eventId : !source.isEmpty() ? source : QStringLiteral("—");
    entry.updatedAt = pastMatchText(row, "updatedAt");
    entry.playerCount = static_cast<int>(jsonInt(row, "playerCount", 0));
    const QString status = pastMatchText(state, "operator_status");
    // A missing status shows as a dash here, whereas readCleanupEntry falls back to "running".
    entry.status = status.isEmpty() ? QStringLiteral("—") : status.toLower();
    return entry;
}

QCoro::Task<QList<PastMatchEntry>> loadPastMatches(storage::DatabaseHelper& database)
{
    const QList<Json> rows = co_await listSavedSimGroups(database);
    QList<PastMatchEntry> entries;
    entries.reserve(rows.size());
    for (const Json& row : rows) {
        entries.append(readPastMatchEntry(row));
    }
    co_return entries;
}

} // namespace tarvex::simulation
