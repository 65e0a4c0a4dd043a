/*
 * Keeps practice groups as rows of practice_session_group, where a row without an end time is an
 * open group. joinOrCreateGroup looks for a recent open row and falls back to createGroup, and
 * closeGroup sets the end time that takes a row out of that search. toMap and fromMap convert
 * between the struct and the row, with times held as ISO text.
 */
#include "range/lane_tools/practice_session_group.h"

#include "platform/debug_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/record_values.h"

#include <stdexcept>

namespace tarvex::range
{

namespace
{

// Stored times and the cutoff of the join query both come from here. They are compared as text, so
// a different format in one place would break the search for open groups.
QString groupIso(const QDateTime& time)
{
    return training::isoText(time);
}

// A missing key, a null and a non-text value all give the "is missing" error; text that does not
// parse gives the other one.
QDateTime requiredGroupTime(const Json& row, const char* key)
{
    const auto it = row.find(key);
    if (it == row.end() || !it->is_string()) {
        throw std::runtime_error(std::string(key) + " is missing");
    }
    const QDateTime time
        = QDateTime::fromString(QString::fromStdString(it->get<std::string>()), Qt::ISODateWithMs);
    if (!time.isValid()) {
        throw std::runtime_error(std::string(key) + " is not an ISO-8601 date-time");
    }
    return time;
}

// An absent key and a null both mean no value. A value of another type throws instead of being
// treated as absent.
std::optional<QString> optionalGroupText(const Json& row, const char* key)
{
    const auto it = row.find(key);
    if (it == row.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        throw std::runtime_error(std::string(key) + " is not text");
    }
    return QString::fromStdString(it->get<std::string>());
}

std::optional<qint64> optionalGroupInteger(const Json& row, const char* key)
{
    const auto it = row.find(key);
    if (it == row.end() || it->is_null()) {
        return std::nullopt;
    }
    // A floating-point number is refused even when it is whole, such as 5.0.
    if (!it->is_number_integer()) {
        throw std::runtime_error(std::string(key) + " is not an integer");
    }
    return it->get<qint64>();
}

Json optionalJson(const std::optional<QString>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

} // namespace

Json PracticeSessionGroup::toMap() const
{
    Json row = Json::object();
    // A new group has no id yet, so the key is left out of the inserted row and the id comes back
    // from the insert.
    if (id) {
        row["id"] = *id;
    }
    row["name"] = optionalJson(name);
    row["startTime"] = groupIso(startTime);
    row["endTime"] = endTime ? Json(groupIso(*endTime)) : Json(nullptr);
    row["coachName"] = optionalJson(coachName);
    row["notes"] = optionalJson(notes);
    row["livePin"] = optionalJson(livePin);
    row["templateId"] = templateId ? Json(*templateId) : Json(nullptr);
    row["createdAt"] = groupIso(createdAt);
    return row;
}

PracticeSessionGroup PracticeSessionGroup::fromMap(const Json& row)
{
    if (!row.is_object()) {
        throw std::runtime_error("a group row is not an object");
    }
    PracticeSessionGroup group;
    group.id = optionalGroupInteger(row, "id");
    group.name = optionalGroupText(row, "name");
    group.startTime = requiredGroupTime(row, "startTime");
    // The null check must come first, because requiredGroupTime throws on null, and null is the
    // normal state of an open group.
    if (const auto it = row.find("endTime"); it != row.end() && !it->is_null()) {
        group.endTime = requiredGroupTime(row, "endTime");
    }
    group.coachName = optionalGroupText(row, "coachName");
    group.notes = optionalGroupText(row, "notes");
    group.livePin = optionalGroupText(row, "livePin");
    group.templateId = optionalGroupInteger(row, "templateId");
    group.createdAt = requiredGroupTime(row, "createdAt");
    return group;
}

QString defaultGroupName(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral(" Group");
}

PracticeSessionGroupService::PracticeSessionGroupService(
    storage::DatabaseHelper& database, Clock clock, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_clock(std::move(clock))
{
}

// An empty clock falls back to the system time; a supplied one makes the join window and the
// stamps controllable.
QDateTime PracticeSessionGroupService::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

// The window is measured from the group's start and joining does not extend it. For a group
// started at 09:05:00, a call at 09:06:50 has the cutoff 09:04:50 and joins; a call at 09:07:01
// has the cutoff 09:05:01 and creates a new group.
QCoro::Task<qint64> PracticeSessionGroupService::joinOrCreateGroup()
{
    const QDateTime current = now();
    storage::Database* db = co_await m_database.database();
    // Compared as text, as the rows hold it.
    const Json found = db->queryValue(
        QStringLiteral("SELECT id FROM practice_session_group WHERE endTime IS NULL AND startTime >= ? "
                       "ORDER BY startTime DESC LIMIT 1"),
        { Json(groupIso(current.addSecs(-kJoinWindowSeconds))) });
    // Without a matching row the result is not an integer, which leads on to creating a group.
    if (found.is_number_integer()) {
        const qint64 id = found.get<qint64>();
        debugPrint(QStringLiteral("[PracticeGroup] Joined existing group #%1").arg(id));
        co_return id;
    }
    const qint64 created = co_await createGroup(current);
    co_return created;
}

QCoro::Task<qint64> PracticeSessionGroupService::createGroup(QDateTime startTime)
{
    PracticeSessionGroup group;
    // The name is taken from the start time, while createdAt is read from the clock, so the two
    // can differ when a caller passes another start.
    group.name = defaultGroupName(startTime);
    group.startTime = startTime;
    group.createdAt = now();
    storage::Database* db = co_await m_database.database();
    const qint64 id = db->insert(QStringLiteral("practice_session_group"), group.toMap());
    debugPrint(QStringLiteral("[PracticeGroup] Created group #%1 \"%2\"").arg(id).arg(*group.name));
    co_return id;
}

// An unknown id gives no value; a row that fromMap cannot read throws to the caller.
QCoro::Task<std::optional<PracticeSessionGroup>> PracticeSessionGroupService::getGroup(qint64 id)
{
    storage::Database* db = co_await m_database.database();
    const QList<Json> rows = db->rawQuery(
        QStringLiteral("SELECT * FROM practice_session_group WHERE id = ? LIMIT 1"), { Json(id) });
    if (rows.isEmpty()) {
        co_return std::nullopt;
    }
    co_return PracticeSessionGroup::fromMap(rows.first());
}

QCoro::Task<void> PracticeSessionGroupService::closeGroup(qint64 id)
{
    // The end time is read before waiting for the database, so a slow open does not push it back.
    const QString end = groupIso(now());
    storage::Database* db = co_await m_database.database();
    // The endTime condition keeps the first end time when a group is closed again. An unknown id
    // changes nothing, and the log line below is written in either case.
    db->update(QStringLiteral("practice_session_group"), Json { { "endTime", end } },
        QStringLiteral("id = ? AND endTime IS NULL"), { Json(id) });
    debugPrint(QStringLiteral("[PracticeGroup] Closed group #%1").arg(id));
}

} // namespace tarvex::range

#include "moc_practice_session_group.cpp"
