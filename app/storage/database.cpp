#include "storage/database.h"

#include <SQLiteCpp/Statement.h>

#include <sqlite3.h>

namespace tarvex::storage
{

namespace
{

std::string utf8(const QString& text)
{
    return text.toStdString();
}

void bindValue(SQLite::Statement& statement, int index, const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        statement.bind(index);
        break;
    case Json::value_t::boolean:
        statement.bind(index, value.get<bool>() ? 1 : 0);
        break;
    case Json::value_t::number_integer:
        statement.bind(index, static_cast<int64_t>(value.get<std::int64_t>()));
        break;
    case Json::value_t::number_unsigned:
        statement.bind(index, static_cast<int64_t>(value.get<std::uint64_t>()));
        break;
    case Json::value_t::number_float:
        statement.bind(index, value.get<double>());
        break;
    case Json::value_t::string:
        statement.bind(index, value.get_ref<const std::string&>());
        break;
    case Json::value_t::binary: {
        const auto& bytes = value.get_binary();
        statement.bind(index, bytes.data(), static_cast<int>(bytes.size()));
        break;
    }
    case Json::value_t::array:
    case Json::value_t::object:
        statement.bind(index, value.dump(-1, ' ', false, Json::error_handler_t::replace));
        break;
    }
}

void bindAll(SQLite::Statement& statement, const QList<Json>& args, int first = 1)
{
    int index = first;
    for (const Json& arg : args) {
        bindValue(statement, index++, arg);
    }
}

Json columnValue(const SQLite::Column& column)
{
    switch (column.getType()) {
    case SQLITE_INTEGER:
        return static_cast<std::int64_t>(column.getInt64());
    case SQLITE_FLOAT:
        return column.getDouble();
    case SQLITE_TEXT:
        return column.getString();
    case SQLITE_BLOB: {
        const auto* data = static_cast<const std::uint8_t*>(column.getBlob());
        return Json::binary(std::vector<std::uint8_t>(data, data + column.getBytes()));
    }
    default:
        return nullptr;
    }
}

QList<Json> readRows(SQLite::Statement& statement)
{
    QList<Json> rows;
    const int count = statement.getColumnCount();
    while (statement.executeStep()) {
        Json row = Json::object();
        for (int i = 0; i < count; ++i) {
            row[statement.getColumnName(i)] = columnValue(statement.getColumn(i));
        }
        rows.append(std::move(row));
    }
    return rows;
}

const char* conflictClause(ConflictAction action)
{
    switch (action) {
    case ConflictAction::Ignore:
        return "INSERT OR IGNORE INTO ";
    case ConflictAction::Replace:
        return "INSERT OR REPLACE INTO ";
    case ConflictAction::Abort:
        break;
    }
    return "INSERT INTO ";
}

} // namespace

Database::Database(const QString& path, bool foreignKeys)
    : m_path(path)
    , m_db(utf8(path), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, kBusyTimeoutMs)
{
    m_db.exec("PRAGMA journal_mode = WAL");
    if (foreignKeys) {
        enableForeignKeys();
    }
}

void Database::enableForeignKeys()
{
    m_db.exec("PRAGMA foreign_keys = ON");
}

int Database::userVersion()
{
    return m_db.execAndGet("PRAGMA user_version").getInt();
}

void Database::setUserVersion(int version)
{
    // PRAGMA takes no bound parameter; the value is a number formatted here.
    m_db.exec("PRAGMA user_version = " + std::to_string(version));
}

bool Database::tableExists(const QString& table)
{
    return !rawQuery(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?"), { table })
                .isEmpty();
}

QStringList Database::columnNames(const QString& table)
{
    QStringList names;
    for (const Json& row : rawQuery(QStringLiteral("SELECT name FROM pragma_table_info(?)"), { table })) {
        names.append(row["name"].get<QString>());
    }
    return names;
}

QList<Json> Database::query(const QString& table, const QString& where, const QList<Json>& args,
    const QString& orderBy, int limit, const QStringList& columns)
{
    QString sql = QStringLiteral("SELECT ");
    if (columns.isEmpty()) {
        sql += QLatin1Char('*');
    } else {
        QStringList quoted;
        for (const QString& column : columns) {
            quoted.append(quoteIdentifier(column));
        }
        sql += quoted.join(QStringLiteral(", "));
    }
    sql += QStringLiteral(" FROM ") + quoteIdentifier(table);
    if (!where.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + where;
    }
    if (!orderBy.isEmpty()) {
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    }
    QList<Json> allArgs = args;
    if (limit >= 0) {
        sql += QStringLiteral(" LIMIT ?");
        allArgs.append(limit);
    }
    return rawQuery(sql, allArgs);
}

QList<Json> Database::rawQuery(const QString& sql, const QList<Json>& args)
{
    SQLite::Statement statement(m_db, utf8(sql));
    bindAll(statement, args);
    return readRows(statement);
}

Json Database::queryValue(const QString& sql, const QList<Json>& args)
{
    SQLite::Statement statement(m_db, utf8(sql));
    bindAll(statement, args);
    if (!statement.executeStep() || statement.getColumnCount() == 0) {
        return nullptr;
    }
    return columnValue(statement.getColumn(0));
}

qint64 Database::insert(const QString& table, const Json& row, ConflictAction onConflict)
{
    QStringList names;
    QStringList marks;
    QList<Json> values;
    for (const auto& [key, value] : row.items()) {
        names.append(quoteIdentifier(QString::fromStdString(key)));
        marks.append(QStringLiteral("?"));
        values.append(value);
    }
    QString sql = QLatin1String(conflictClause(onConflict)) + quoteIdentifier(table);
    if (names.isEmpty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
            + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    SQLite::Statement statement(m_db, utf8(sql));
    bindAll(statement, values);
    if (statement.exec() == 0) {
        return 0;
    }
    return m_db.getLastInsertRowid();
}

void Database::upsert(const QString& table, const Json& row, const QStringList& keyColumns)
{
    QStringList names;
    QStringList marks;
    QStringList assignments;
    QList<Json> values;
    for (const auto& [key, value] : row.items()) {
        const QString name = QString::fromStdString(key);
        const QString quoted = quoteIdentifier(name);
        names.append(quoted);
        marks.append(QStringLiteral("?"));
        values.append(value);
        if (!keyColumns.contains(name)) {
            assignments.append(quoted + QStringLiteral(" = excluded.") + quoted);
        }
    }
    QStringList keys;
    for (const QString& key : keyColumns) {
        keys.append(quoteIdentifier(key));
    }
    QString sql = QStringLiteral("INSERT INTO ") + quoteIdentifier(table) + QStringLiteral(" (")
        + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", "))
        + QStringLiteral(") ON CONFLICT (") + keys.join(QStringLiteral(", ")) + QStringLiteral(") DO ");
    sql += assignments.isEmpty() ? QStringLiteral("NOTHING")
                                 : QStringLiteral("UPDATE SET ") + assignments.join(QStringLiteral(", "));
    execute(sql, values);
}

int Database::update(const QString& table, const Json& values, const QString& where, const QList<Json>& args)
{
    QStringList assignments;
    QList<Json> allArgs;
    for (const auto& [key, value] : values.items()) {
        assignments.append(quoteIdentifier(QString::fromStdString(key)) + QStringLiteral(" = ?"));
        allArgs.append(value);
    }
    if (assignments.isEmpty()) {
        return 0;
    }
    QString sql = QStringLiteral("UPDATE ") + quoteIdentifier(table) + QStringLiteral(" SET ")
        + assignments.join(QStringLiteral(", "));
    if (!where.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + where;
    }
    allArgs.append(args);
    return execute(sql, allArgs);
}

int Database::remove(const QString& table, const QString& where, const QList<Json>& args)
{
    QString sql = QStringLiteral("DELETE FROM ") + quoteIdentifier(table);
    if (!where.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + where;
    }
    return execute(sql, args);
}

int Database::execute(const QString& sql, const QList<Json>& args)
{
    SQLite::Statement statement(m_db, utf8(sql));
    bindAll(statement, args);
    return statement.exec();
}

QString Database::quoteIdentifier(const QString& name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

Database::Transaction::Transaction(Database& db, TransactionBehavior behavior)
    : m_db(db)
{
    // Inside a running transaction this one becomes a savepoint of it, so helpers that open their own
    // transaction can also run inside a caller's.
    if (!sqlite3_get_autocommit(m_db.m_db.getHandle())) {
        m_savepoint = "tarvex_tx_" + std::to_string(++m_db.m_savepointCounter);
        m_db.m_db.exec("SAVEPOINT " + m_savepoint);
        return;
    }
    switch (behavior) {
    case TransactionBehavior::Deferred:
        m_db.m_db.exec("BEGIN");
        break;
    case TransactionBehavior::Immediate:
        m_db.m_db.exec("BEGIN IMMEDIATE");
        break;
    case TransactionBehavior::Exclusive:
        m_db.m_db.exec("BEGIN EXCLUSIVE");
        break;
    }
}

Database::Transaction::~Transaction()
{
    if (!m_active) {
        return;
    }
    try {
        rollback();
    } catch (...) {
        // A destructor must not throw; SQLite has already ended a transaction it could not roll back.
    }
}

void Database::Transaction::commit()
{
    m_db.m_db.exec(m_savepoint.empty() ? std::string("COMMIT") : "RELEASE " + m_savepoint);
    m_active = false;
}

void Database::Transaction::rollback()
{
    m_active = false;
    if (sqlite3_get_autocommit(m_db.m_db.getHandle())) {
        return;
    }
    if (m_savepoint.empty()) {
        m_db.m_db.exec("ROLLBACK");
    } else {
        m_db.m_db.exec("ROLLBACK TO " + m_savepoint + "; RELEASE " + m_savepoint);
    }
}

} // namespace tarvex::storage
