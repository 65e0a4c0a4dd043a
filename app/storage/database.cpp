#include "storage/database.h"

#include "storage/wal_checkpoints.h"

#include <algorithm>

#include <SQLiteCpp/Exception.h>

#include <sqlite3.h>

#include <cstring>
#include <vector>

namespace tarvex::storage
{

namespace
{

std::string utf8(const QString& text)
{
    return text.toStdString();
}

void bindAll(Database::Statement& statement, const QList<Json>& args, int first = 1)
{
    int index = first;
    for (const Json& arg : args) {
        statement.bind(index++, arg);
    }
}

QList<Json> readRows(Database::Statement& statement)
{
    QList<Json> rows;
    std::vector<std::string> names;
    bool distinct = true;
    while (statement.step()) {
        if (names.empty()) {
            // Read after the first step: a statement recompiled for a changed schema may have other columns.
            const int count = statement.columnCount();
            names.reserve(count);
            for (int i = 0; i < count; ++i) {
                names.emplace_back(statement.columnName(i));
            }
            std::vector<std::string> sorted = names;
            std::sort(sorted.begin(), sorted.end());
            distinct = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
        }
        Json row = Json::object();
        if (distinct) {
            // Appended in column order without the ordered map's search for each key, which made every
            // row cost the square of its column count; a repeated name still goes through the search
            // so that the last column of that name wins, as before.
            Json::object_t& fields = row.get_ref<Json::object_t&>();
            fields.reserve(names.size());
            for (int i = 0; i < static_cast<int>(names.size()); ++i) {
                fields.Container::emplace_back(names[i], statement.columnJson(i));
            }
        } else {
            for (int i = 0; i < static_cast<int>(names.size()); ++i) {
                row[names[i]] = statement.columnJson(i);
            }
        }
        rows.append(std::move(row));
    }
    return rows;
}

bool changesSchema(int action)
{
    switch (action) {
    case SQLITE_ALTER_TABLE:
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_VTABLE:
        return true;
    default:
        return false;
    }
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
    // URI names let an ATTACH ask for a read-only file ("file:...?mode=ro").
    , m_db(utf8(path), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_URI, kBusyTimeoutMs)
{
    sqlite3_set_authorizer(m_db.getHandle(), &Database::authorize, this);
    sqlite3_update_hook(m_db.getHandle(), &Database::rowChanged, this);
    applyConnectionSettings(m_db.getHandle(), foreignKeys);
}

void Database::applyConnectionSettings(sqlite3* connection, bool foreignKeys)
{
    const auto run = [connection](const char* sql) {
        if (const int rc = sqlite3_exec(connection, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
            throw SQLite::Exception(connection, rc);
        }
    };
    sqlite3_busy_timeout(connection, kBusyTimeoutMs);
    run("PRAGMA journal_mode = WAL");
    // A commit in the write-ahead log survives the process being killed at once, without waiting
    // for the disk on each shot; the log reaches the disk at each checkpoint. Waiting for the disk
    // on every commit kept the one UI thread blocked for milliseconds per shot.
    run("PRAGMA synchronous = NORMAL");
    // The checkpoint that follows a commit waits for the disk twice, for everything the log took since
    // the last one. At SQLite's 1000 pages a range of 256 lanes held its one thread for over 10 ms
    // about three times a second, and every shot arriving meanwhile waited; at 100 each wait is a
    // few milliseconds.
    run(("PRAGMA wal_autocheckpoint = " + std::to_string(WalCheckpoints::kInlineFrames)).c_str());
    // A range's commits touch a leaf of the shot and journal indexes for every lane that fired:
    // at 256 lanes more pages than SQLite's own 2 MB cache holds, so most of them were read back
    // from the file at each commit, more of them the longer the session. Read through the file's
    // mapping they cost neither a system call nor a copy. The cache itself stays small: SQLite
    // sweeps all of it at every commit, which at 8 MB took more than the reads it saved.
    run(("PRAGMA cache_size = -" + std::to_string(kPageCacheKib)).c_str());
    run(("PRAGMA mmap_size = " + std::to_string(kMappedBytes)).c_str());
    if (foreignKeys) {
        run("PRAGMA foreign_keys = ON");
    }
}

Database::~Database()
{
    clearStatementCache();
    sqlite3_update_hook(m_db.getHandle(), nullptr, nullptr);
    sqlite3_set_authorizer(m_db.getHandle(), nullptr, nullptr);
}

int Database::authorize(void* self, int action, const char* first, const char*, const char*, const char*)
{
    auto* db = static_cast<Database*>(self);
    if (changesSchema(action)) {
        db->m_schemaChanged = true;
    }
    switch (action) {
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
        // A drop asks next for the right to delete the table's rows, and a refusal cancels the drop.
        db->m_dropping = first ? first : "";
        break;
    case SQLITE_DELETE:
        if (first && db->m_dropping == first) {
            db->m_dropping.clear();
        } else if (first && std::strncmp(first, "sqlite_", 7) != 0) {
            // Still deletes, but row by row instead of truncating the table, so that rowChanged sees
            // every row.
            return SQLITE_IGNORE;
        }
        break;
    default:
        break;
    }
    return SQLITE_OK;
}

void Database::rowChanged(void* self, int, const char*, const char* table, long long)
{
    ++static_cast<Database*>(self)->m_rowChanges[table];
}

std::uint64_t Database::rowChanges(std::string_view table) const
{
    const auto found = m_rowChanges.find(std::string(table));
    return found == m_rowChanges.end() ? 0 : found->second;
}

struct Database::Statement::Slot {
    sqlite3_stmt* stmt = nullptr;
    bool busy = false;
    // Compiled from DDL: never cached, and the cache is dropped once it has run.
    bool changesSchema = false;

    ~Slot() { sqlite3_finalize(stmt); }
};

Database::Statement Database::prepare(const QString& sql)
{
    return prepare(std::string_view(utf8(sql)));
}

Database::Statement Database::prepare(std::string_view sql)
{
    if (m_schemaChanged) {
        clearStatementCache();
    }
    ++m_statementsRun;
    std::string key(sql);
    const auto found = m_statements.find(key);
    if (found != m_statements.end() && !found->second.first->busy) {
        m_recent.splice(m_recent.begin(), m_recent, found->second.second);
        found->second.first->busy = true;
        return Statement(*this, found->second.first);
    }

    auto slot = std::make_shared<Statement::Slot>();
    m_schemaChanged = false;
    const int rc = sqlite3_prepare_v2(
        m_db.getHandle(), key.data(), static_cast<int>(key.size()), &slot->stmt, nullptr);
    slot->changesSchema = m_schemaChanged;
    m_schemaChanged = false;
    if (rc != SQLITE_OK) {
        throw SQLite::Exception(m_db.getHandle(), rc);
    }
    ++m_statementsPrepared;
    slot->busy = true;
    // One that is busy already (a nested run of the same text) gets a private copy.
    if (found == m_statements.end() && !slot->changesSchema && slot->stmt) {
        m_recent.push_front(key);
        m_statements.emplace(std::move(key), std::make_pair(slot, m_recent.begin()));
        if (m_statements.size() > kStatementCacheSize) {
            // A statement still in use lives on with its holder and is finalised when released.
            m_statements.erase(m_recent.back());
            m_recent.pop_back();
        }
    }
    return Statement(*this, std::move(slot));
}

void Database::runControl(ControlStep step)
{
    static constexpr std::array<const char*, 4> kSql { "BEGIN", "BEGIN IMMEDIATE", "BEGIN EXCLUSIVE",
        "COMMIT" };
    const auto index = static_cast<std::size_t>(step);
    sqlite3* handle = m_db.getHandle();
    SlotPtr& slot = m_control[index];
    if (!slot) {
        auto compiled = std::make_shared<Statement::Slot>();
        const int rc = sqlite3_prepare_v2(handle, kSql[index], -1, &compiled->stmt, nullptr);
        if (rc != SQLITE_OK) {
            throw SQLite::Exception(handle, rc);
        }
        slot = std::move(compiled);
    }
    const int rc = sqlite3_step(slot->stmt);
    if (rc != SQLITE_DONE) {
        // Read before the reset, which may clear the connection's message.
        const SQLite::Exception failed(handle, rc);
        sqlite3_reset(slot->stmt);
        throw failed;
    }
    sqlite3_reset(slot->stmt);
}

void Database::clearStatementCache()
{
    m_statements.clear();
    m_recent.clear();
    m_schemaChanged = false;
}

Database::Statement::Statement(Database& db, std::shared_ptr<Slot> slot)
    : m_db(&db)
    , m_slot(std::move(slot))
{
}

Database::Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db)
    , m_slot(std::move(other.m_slot))
{
}

Database::Statement::~Statement()
{
    if (!m_slot || !m_slot->stmt) {
        return;
    }
    sqlite3_reset(m_slot->stmt);
    sqlite3_clear_bindings(m_slot->stmt);
    m_slot->busy = false;
}

void Database::Statement::check(int rc) const
{
    if (rc != SQLITE_OK) {
        throw SQLite::Exception(m_db->m_db.getHandle(), rc);
    }
}

void Database::Statement::bind(int index, const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        bindNull(index);
        break;
    case Json::value_t::boolean:
        bind(index, static_cast<std::int64_t>(value.get<bool>() ? 1 : 0));
        break;
    case Json::value_t::number_integer:
        bind(index, static_cast<std::int64_t>(value.get<std::int64_t>()));
        break;
    case Json::value_t::number_unsigned:
        bind(index, static_cast<std::int64_t>(value.get<std::uint64_t>()));
        break;
    case Json::value_t::number_float:
        bind(index, value.get<double>());
        break;
    case Json::value_t::string:
        bind(index, std::string_view(value.get_ref<const std::string&>()));
        break;
    case Json::value_t::binary: {
        const auto& bytes = value.get_binary();
        check(sqlite3_bind_blob(
            m_slot->stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
        break;
    }
    case Json::value_t::array:
    case Json::value_t::object:
        bind(index, std::string_view(value.dump(-1, ' ', false, Json::error_handler_t::replace)));
        break;
    }
}

void Database::Statement::bind(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(m_slot->stmt, index, value));
}

void Database::Statement::bind(int index, double value)
{
    check(sqlite3_bind_double(m_slot->stmt, index, value));
}

void Database::Statement::bind(int index, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    check(sqlite3_bind_text(
        m_slot->stmt, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
}

void Database::Statement::bind(int index, std::string_view text)
{
    check(
        sqlite3_bind_text(m_slot->stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
}

void Database::Statement::bindNull(int index)
{
    check(sqlite3_bind_null(m_slot->stmt, index));
}

bool Database::Statement::step()
{
    if (!m_slot->stmt) {
        // Empty SQL text compiles to no statement; it has no rows.
        return false;
    }
    const int rc = sqlite3_step(m_slot->stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        if (m_slot->changesSchema) {
            m_db->m_schemaChanged = true;
        }
        return false;
    }
    throw SQLite::Exception(m_db->m_db.getHandle(), rc);
}

int Database::Statement::exec()
{
    if (step()) {
        throw SQLite::Exception("exec() does not expect results. Use executeStep.");
    }
    return sqlite3_changes(m_db->m_db.getHandle());
}

int Database::Statement::columnCount() const
{
    return m_slot->stmt ? sqlite3_column_count(m_slot->stmt) : 0;
}

int Database::Statement::columnIndex(std::string_view name) const
{
    const int count = columnCount();
    for (int i = 0; i < count; ++i) {
        if (name == sqlite3_column_name(m_slot->stmt, i)) {
            return i;
        }
    }
    return -1;
}

const char* Database::Statement::columnName(int column) const
{
    return sqlite3_column_name(m_slot->stmt, column);
}

int Database::Statement::columnType(int column) const
{
    return column < 0 ? SQLITE_NULL : sqlite3_column_type(m_slot->stmt, column);
}

std::int64_t Database::Statement::columnInt64(int column) const
{
    return column < 0 ? 0 : sqlite3_column_int64(m_slot->stmt, column);
}

double Database::Statement::columnDouble(int column) const
{
    return column < 0 ? 0.0 : sqlite3_column_double(m_slot->stmt, column);
}

QString Database::Statement::columnText(int column) const
{
    if (column < 0) {
        return {};
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_slot->stmt, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_slot->stmt, column));
}

std::string Database::Statement::columnUtf8(int column) const
{
    if (column < 0) {
        return {};
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_slot->stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_slot->stmt, column)))
                : std::string();
}

std::string_view Database::Statement::columnView(int column) const
{
    if (column < 0) {
        return {};
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_slot->stmt, column));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(m_slot->stmt, column)))
                : std::string_view();
}

Json Database::Statement::columnJson(int column) const
{
    switch (columnType(column)) {
    case SQLITE_INTEGER:
        return static_cast<std::int64_t>(sqlite3_column_int64(m_slot->stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_slot->stmt, column);
    case SQLITE_TEXT:
        return columnUtf8(column);
    case SQLITE_BLOB: {
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_slot->stmt, column));
        return Json::binary(
            std::vector<std::uint8_t>(data, data + sqlite3_column_bytes(m_slot->stmt, column)));
    }
    default:
        return nullptr;
    }
}

bool Database::inTransaction()
{
    return !sqlite3_get_autocommit(m_db.getHandle());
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
    Statement statement = prepare(sql);
    bindAll(statement, args);
    return readRows(statement);
}

Json Database::queryValue(const QString& sql, const QList<Json>& args)
{
    Statement statement = prepare(sql);
    bindAll(statement, args);
    if (!statement.step() || statement.columnCount() == 0) {
        return nullptr;
    }
    return statement.columnJson(0);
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
    Statement statement = prepare(sql);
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
    Statement statement = prepare(sql);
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
        m_db.runControl(ControlStep::begin);
        break;
    case TransactionBehavior::Immediate:
        m_db.runControl(ControlStep::beginImmediate);
        break;
    case TransactionBehavior::Exclusive:
        m_db.runControl(ControlStep::beginExclusive);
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
    if (m_savepoint.empty()) {
        m_db.runControl(ControlStep::commit);
    } else {
        m_db.m_db.exec("RELEASE " + m_savepoint);
    }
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
