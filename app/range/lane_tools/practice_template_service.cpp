/*
 * Converts saved matrices between structs and rows of practice_template, and reads and writes
 * those rows. On the way out, toMap packs the lanes into one JSON text column beside the name and
 * the times; on the way in, fromMap checks the fields in turn and throws at the first one it
 * cannot read. The service's coroutines await the database handle first and then run their
 * statement without suspending again. listTemplates catches a row's exception inside its loop, so
 * one unreadable row does not cost the caller the rest.
 */
#include "range/lane_tools/practice_template_service.h"

#include "platform/debug_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/record_values.h"

#include <limits>
#include <stdexcept>

namespace tarvex::range
{

namespace
{

// The key serves just the error text, which listTemplates logs, so the log tells which column
// failed.
QDateTime templateTime(const Json& value, const char* key)
{
    if (!value.is_string()) {
        throw std::runtime_error(std::string(key) + " is not text");
    }
    const QDateTime time
        = QDateTime::fromString(QString::fromStdString(value.get<std::string>()), Qt::ISODateWithMs);
    // fromString reports bad text by returning an invalid QDateTime, so without this test the
    // unreadable time would enter the template unnoticed.
    if (!time.isValid()) {
        throw std::runtime_error(std::string(key) + " is not an ISO-8601 date-time");
    }
    return time;
}

// A missing key and an explicit null both mean "not chosen". Another type throws, so a number
// under "playerId" makes the whole template unreadable instead of passing as a lane without a
// player.
std::optional<QString> optionalTemplateText(const Json& entry, const char* key)
{
    const auto it = entry.find(key);
    if (it == entry.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        throw std::runtime_error(std::string(key) + " is not text");
    }
    return QString::fromStdString(it->get<std::string>());
}

QString templateIsoNow()
{
    return training::isoText(QDateTime::currentDateTime());
}

} // namespace

QString templateConfigJson(const QList<TemplateLaneEntry>& lanes)
{
    Json array = Json::array();
    for (const TemplateLaneEntry& lane : lanes) {
        Json entry { { "laneNumber", lane.laneNumber } };
        // An unset choice leaves its key out instead of writing null: a lane 3 with just an event
        // carries laneNumber and eventTypeName.
        if (lane.playerId) {
            entry["playerId"] = *lane.playerId;
        }
        if (lane.eventTypeName) {
            entry["eventTypeName"] = *lane.eventTypeName;
        }
        if (lane.sessionTypeName) {
            entry["sessionTypeName"] = *lane.sessionTypeName;
        }
        array.push_back(std::move(entry));
    }
    return QString::fromStdString(array.dump());
}

QList<TemplateLaneEntry> parseTemplateConfigJson(const QString& text)
{
    // With exceptions turned off, malformed text gives a discarded value. That is not an array
    // either, so the next check covers broken syntax as well as a wrong shape.
    const Json array = Json::parse(text.toStdString(), nullptr, false);
    if (!array.is_array()) {
        throw std::runtime_error("configJson is not a JSON array");
    }
    QList<TemplateLaneEntry> lanes;
    for (const Json& entry : array) {
        if (!entry.is_object() || !entry.contains("laneNumber") || !entry["laneNumber"].is_number_integer()) {
            throw std::runtime_error("a lane entry has no laneNumber");
        }
        const qint64 lane = entry["laneNumber"].get<qint64>();
        // The number is read as 64 bits and checked before narrowing; a stored 4294967297 would
        // otherwise become lane 1.
        if (lane < std::numeric_limits<int>::min() || lane > std::numeric_limits<int>::max()) {
            throw std::runtime_error("a laneNumber is out of range");
        }
        lanes.append(TemplateLaneEntry { static_cast<int>(lane), optionalTemplateText(entry, "playerId"),
            optionalTemplateText(entry, "eventTypeName"), optionalTemplateText(entry, "sessionTypeName") });
    }
    return lanes;
}

Json PracticeTemplate::toMap() const
{
    Json row = Json::object();
    if (id) {
        row["id"] = *id;
    }
    row["name"] = name;
    row["configJson"] = templateConfigJson(lanes);
    row["createdAt"] = training::isoText(createdAt);
    // Null is written out so that an update also resets the column, and so that COALESCE in
    // listTemplates falls back to createdAt.
    row["lastUsedAt"] = lastUsedAt ? Json(training::isoText(*lastUsedAt)) : Json(nullptr);
    return row;
}

PracticeTemplate PracticeTemplate::fromMap(const Json& row)
{
    if (!row.is_object()) {
        throw std::runtime_error("a template row is not an object");
    }
    PracticeTemplate value;
    const auto id = row.find("id");
    // A missing or non-integer id is no error here, but it leaves the template without one, and
    // saveTemplate would then insert a new row.
    if (id != row.end() && id->is_number_integer()) {
        value.id = id->get<qint64>();
    }
    const auto name = row.find("name");
    if (name == row.end() || !name->is_string()) {
        throw std::runtime_error("name is not text");
    }
    value.name = QString::fromStdString(name->get<std::string>());
    const auto config = row.find("configJson");
    if (config == row.end() || !config->is_string()) {
        throw std::runtime_error("configJson is not text");
    }
    value.lanes = parseTemplateConfigJson(QString::fromStdString(config->get<std::string>()));
    // The null default makes a missing column look like a stored null. For createdAt that throws
    // in templateTime; for lastUsedAt below it means not used yet.
    value.createdAt = templateTime(row.value("createdAt", Json()), "createdAt");
    const Json lastUsed = row.value("lastUsedAt", Json());
    if (!lastUsed.is_null()) {
        value.lastUsedAt = templateTime(lastUsed, "lastUsedAt");
    }
    return value;
}

PracticeTemplateService::PracticeTemplateService(storage::DatabaseHelper& database, QObject* parent)
    : QObject(parent)
    , m_database(database)
{
}

QCoro::Task<QList<PracticeTemplate>> PracticeTemplateService::listTemplates()
{
    storage::Database* db = co_await m_database.database();
    // The limit counts rows before they are parsed: with 100 rows fetched and two of them
    // unreadable, 98 templates come back.
    const QList<Json> rows = db->rawQuery(QStringLiteral(
        "SELECT * FROM practice_template ORDER BY COALESCE(lastUsedAt, createdAt) DESC LIMIT %1")
                                              .arg(kListLimit));
    QList<PracticeTemplate> templates;
    for (const Json& row : rows) {
        try {
            templates.append(PracticeTemplate::fromMap(row));
        } catch (const std::exception& error) {
            debugPrint(QStringLiteral("[PracticeTemplate] Skipped template #%1: %2")
                           .arg(QString::fromStdString(row.value("id", Json()).dump()),
                               QString::fromUtf8(error.what())));
        }
    }
    co_return templates;
}

// The presence of an id decides between insert and update. The template is taken by value, so the
// coroutine owns it across the await; the caller's copy does not receive the new id, which comes
// back as the result.
QCoro::Task<qint64> PracticeTemplateService::saveTemplate(PracticeTemplate value)
{
    storage::Database* db = co_await m_database.database();
    Json row = value.toMap();
    if (!value.id) {
        const qint64 id = db->insert(QStringLiteral("practice_template"), row);
        debugPrint(QStringLiteral("[PracticeTemplate] Saved template #%1 \"%2\"").arg(id).arg(value.name));
        co_return id;
    }
    // The id moves to the WHERE clause. The remaining columns are overwritten together, both times
    // included, so the caller must pass the createdAt and lastUsedAt that are to stay.
    row.erase("id");
    db->update(QStringLiteral("practice_template"), row, QStringLiteral("id = ?"), { Json(*value.id) });
    co_return *value.id;
}

QCoro::Task<void> PracticeTemplateService::markTemplateUsed(qint64 id)
{
    storage::Database* db = co_await m_database.database();
    // Touches one column, so a use does not write back a name or lanes read earlier.
    db->update(QStringLiteral("practice_template"), Json { { "lastUsedAt", templateIsoNow() } },
        QStringLiteral("id = ?"), { Json(id) });
}

} // namespace tarvex::range

#include "moc_practice_template_service.cpp"
