/*
 * Stores squads and their member lists in the practice_group and practice_group_member tables.
 * Each method waits for the database handle and then runs its statements without another wait, so
 * no other coroutine on the same thread comes between them. Rows arrive as untyped JSON, and one
 * with unexpected types is left out instead of failing the whole list. Member order exists only as
 * insertion order, which ties the ORDER BY in getMemberIds to the way setMembers writes.
 */
#include "range/lane_tools/practice_group_service.h"

#include "platform/debug_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/record_values.h"

#include <QDateTime>

namespace tarvex::range
{

namespace
{

// Tests the types first because get() throws on a wrong one. createdAt must also parse as an ISO
// date, although the Squad does not carry it.
std::optional<Squad> squadFromRow(const Json& row)
{
    // A missing column reads as null here, so a row without a description passes, while one
    // without an id, name or createdAt is rejected.
    const Json& name = row.value("name", Json());
    const Json& description = row.value("description", Json());
    const Json& createdAt = row.value("createdAt", Json());
    if (!row.value("id", Json()).is_number_integer() || !name.is_string()
        || !(description.is_null() || description.is_string()) || !createdAt.is_string()) {
        return std::nullopt;
    }
    if (!QDateTime::fromString(QString::fromStdString(createdAt.get<std::string>()), Qt::ISODateWithMs)
             .isValid()) {
        return std::nullopt;
    }
    return Squad { row["id"].get<qint64>(), QString::fromStdString(name.get<std::string>()) };
}

} // namespace

PracticeGroupService::PracticeGroupService(storage::DatabaseHelper& database, QObject* parent)
    : QObject(parent)
    , m_database(database)
{
}

QCoro::Task<QList<Squad>> PracticeGroupService::listGroups()
{
    storage::Database* db = co_await m_database.database();
    const QList<Json> rows = db->rawQuery(
        QStringLiteral("SELECT * FROM practice_group ORDER BY name COLLATE NOCASE ASC LIMIT %1")
            .arg(kListLimit));
    QList<Squad> squads;
    squads.reserve(rows.size());
    // The SQL limit counts rows before this check, so each skipped row makes the list shorter than
    // kListLimit.
    for (const Json& row : rows) {
        if (std::optional<Squad> squad = squadFromRow(row)) {
            squads.append(*squad);
        }
    }
    co_return squads;
}

QCoro::Task<QStringList> PracticeGroupService::getMemberIds(qint64 groupId)
{
    storage::Database* db = co_await m_database.database();
    const QList<Json> rows = db->rawQuery(
        QStringLiteral("SELECT playerId FROM practice_group_member WHERE groupId = ? ORDER BY rowid ASC"),
        { Json(groupId) });
    QStringList ids;
    ids.reserve(rows.size());
    for (const Json& row : rows) {
        if (row["playerId"].is_string()) {
            ids.append(QString::fromStdString(row["playerId"].get<std::string>()));
        }
    }
    co_return ids;
}

QCoro::Task<qint64> PracticeGroupService::createGroup(QString name)
{
    storage::Database* db = co_await m_database.database();
    // squadFromRow drops a row whose createdAt does not parse, so this text has to stay in ISO
    // form or the new squad would not be listed.
    const Json row { { "name", name }, { "description", nullptr },
        { "createdAt", training::isoText(QDateTime::currentDateTime()) } };
    const qint64 id = db->insert(QStringLiteral("practice_group"), row);
    debugPrint(QStringLiteral("[PracticeGroup] Created group #%1 \"%2\"").arg(id).arg(name));
    co_return id;
}

// The count of changed rows is not passed on, so the caller is not told when no squad has this id.
QCoro::Task<void> PracticeGroupService::renameGroup(qint64 groupId, QString name)
{
    storage::Database* db = co_await m_database.database();
    db->update(QStringLiteral("practice_group"), Json { { "name", name } }, QStringLiteral("id = ?"),
        { Json(groupId) });
}

QCoro::Task<int> PracticeGroupService::deleteGroup(qint64 groupId)
{
    storage::Database* db = co_await m_database.database();
    const int deleted
        = db->remove(QStringLiteral("practice_group"), QStringLiteral("id = ?"), { Json(groupId) });
    // 0 means that no squad had this id; it is returned to the caller and is not an error.
    if (deleted > 0) {
        debugPrint(QStringLiteral("[PracticeGroup] Deleted group #%1").arg(groupId));
    }
    co_return deleted;
}

QCoro::Task<void> PracticeGroupService::setMembers(qint64 groupId, QStringList playerIds)
{
    storage::Database* db = co_await m_database.database();
    // Old rows go first, then the new ones are inserted in list order, which becomes the order
    // getMemberIds returns. For A, B, A the third insert is ignored and A, B remains; an empty
    // list leaves the squad without members. If an insert fails, the transaction keeps the old
    // members.
    db->transaction([&](storage::Database& tx) {
        tx.remove(QStringLiteral("practice_group_member"), QStringLiteral("groupId = ?"), { Json(groupId) });
        for (const QString& id : playerIds) {
            tx.insert(QStringLiteral("practice_group_member"),
                Json { { "groupId", groupId }, { "playerId", id } }, storage::ConflictAction::Ignore);
        }
    });
}

} // namespace tarvex::range

#include "moc_practice_group_service.cpp"
