#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <SQLiteCpp/Database.h>

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace tarvex::storage
{

// What an insert does when the row breaks a uniqueness or not-null rule.
enum class ConflictAction { Abort, Ignore, Replace };

enum class TransactionBehavior { Deferred, Immediate, Exclusive };

// One SQLite connection with the helpers every repository uses. Rows travel as Json objects whose
// keys are the column names in column order; every value reaches SQLite as a bound parameter and
// every table or column name is quoted, so no caller text is ever read as SQL. Where clauses and
// order-by texts are written by the calling code, with "?" for each argument.
//
// Json arrays and objects are stored as their JSON text, booleans as 0 or 1, binary values as blobs.
// Every call throws SQLite::Exception on failure.
//
// Compiled statements are kept in a small least-recently-used cache keyed by their SQL text, so a
// statement that runs per row or per shot is compiled once. The cache is emptied whenever the
// schema changes through this connection; a change made by another connection is picked up by
// SQLite itself, which recompiles a statement from its text before it next runs.
class Database
{
public:
    static constexpr int kBusyTimeoutMs = 3000;
    // The page cache of every connection, in KiB, and how much of the file it reads through a
    // mapping (the kernel's page cache, shared by every connection to the file).
    static constexpr int kPageCacheKib = 2048;
    static constexpr qint64 kMappedBytes = 256LL << 20;
    static constexpr std::size_t kStatementCacheSize = 64;

    // One run of a prepared statement: bind, step, read columns by index. Taken from the cache and
    // handed back reset, with its bindings cleared, when it goes out of scope. Errors throw
    // SQLite::Exception with SQLite's own message.
    class Statement
    {
    public:
        Statement(Statement&& other) noexcept;
        Statement& operator=(Statement&&) = delete;
        Statement(const Statement&) = delete;
        ~Statement();

        void bind(int index, const Json& value);
        void bind(int index, std::int64_t value);
        void bind(int index, int value) { bind(index, static_cast<std::int64_t>(value)); }
        void bind(int index, double value);
        void bind(int index, const QString& text);
        void bind(int index, std::string_view text);
        void bindNull(int index);

        // True while there is a row.
        bool step();
        // Runs to the end; the number of rows changed. A statement that yields rows is an error.
        int exec();

        int columnCount() const;
        // -1 when the statement has no column of that name.
        int columnIndex(std::string_view name) const;
        const char* columnName(int column) const;
        // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL (also for column -1).
        int columnType(int column) const;
        std::int64_t columnInt64(int column) const;
        double columnDouble(int column) const;
        QString columnText(int column) const;
        std::string columnUtf8(int column) const;
        // Valid until the next step; empty for column -1 and NULL.
        std::string_view columnView(int column) const;
        // The value as Json, the form the row maps carry; null for column -1.
        Json columnJson(int column) const;

    private:
        friend class Database;
        struct Slot;
        Statement(Database& db, std::shared_ptr<Slot> slot);
        void check(int rc) const;

        Database* m_db;
        std::shared_ptr<Slot> m_slot;
    };

    // Opens (creating when missing) the file read-write in WAL mode with a busy timeout. Foreign keys
    // are switched on unless the caller wants them off until its schema work is done.
    explicit Database(const QString& path, bool foreignKeys = true);

    ~Database();
    Database(const Database&) = delete;
    // The settings every connection to the file gets (busy timeout, WAL, synchronous NORMAL, and
    // foreign keys when asked), for a connection opened outside this class too: the benchmarks'
    // hand-written references open theirs through it so that both write under the same rules.
    static void applyConnectionSettings(sqlite3* connection, bool foreignKeys);
    Database& operator=(const Database&) = delete;

    // The compiled statement for the SQL text, from the cache when it is there.
    Statement prepare(std::string_view sql);
    Statement prepare(const QString& sql);
    void clearStatementCache();
    // Statements compiled on this connection so far (cache misses); for tests and benchmarks.
    std::uint64_t statementsPrepared() const { return m_statementsPrepared; }
    // Statement runs begun through prepare() and the helpers below.
    std::uint64_t statementsRun() const { return m_statementsRun; }
    // Rows inserted, updated or deleted in the table through this connection, cascades included,
    // since it opened; counts only grow, also for work later rolled back.
    std::uint64_t rowChanges(std::string_view table) const;

    QString path() const { return m_path; }
    SQLite::Database& handle() { return m_db; }

    // True while a transaction is open on the connection.
    bool inTransaction();
    void enableForeignKeys();
    int userVersion();
    void setUserVersion(int version);
    bool tableExists(const QString& table);
    QStringList columnNames(const QString& table);

    QList<Json> query(const QString& table, const QString& where = {}, const QList<Json>& args = {},
        const QString& orderBy = {}, int limit = -1, const QStringList& columns = {});
    QList<Json> rawQuery(const QString& sql, const QList<Json>& args = {});
    // The first column of the first row; null when there is no row.
    Json queryValue(const QString& sql, const QList<Json>& args = {});

    // Answers the new row id, or 0 when the conflict action skipped the row.
    qint64 insert(const QString& table, const Json& row, ConflictAction onConflict = ConflictAction::Abort);
    // Inserts the row, or updates the other columns of the row that has the same key columns. Unlike
    // a replacing insert it never deletes the old row, so no cascade runs.
    void upsert(const QString& table, const Json& row, const QStringList& keyColumns);
    // Answer the number of rows changed.
    int update(const QString& table, const Json& values, const QString& where, const QList<Json>& args = {});
    int remove(const QString& table, const QString& where, const QList<Json>& args = {});
    int execute(const QString& sql, const QList<Json>& args = {});

    // Rolls back on destruction unless committed. Begun while another is running, it is a savepoint
    // inside that one (the behaviour then is the outer transaction's).
    class Transaction
    {
    public:
        explicit Transaction(Database& db, TransactionBehavior behavior = TransactionBehavior::Deferred);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        void commit();
        void rollback();
        bool isActive() const { return m_active; }

    private:
        Database& m_db;
        std::string m_savepoint;
        bool m_active = true;
    };

    // Runs work(*this) in one transaction: committed when it returns, rolled back when it throws (and
    // the exception passed on).
    template <typename Work>
    decltype(auto) transaction(Work&& work, TransactionBehavior behavior = TransactionBehavior::Deferred)
    {
        Transaction tx(*this, behavior);
        if constexpr (std::is_void_v<decltype(work(*this))>) {
            work(*this);
            tx.commit();
        } else {
            auto result = work(*this);
            tx.commit();
            return result;
        }
    }

    static QString quoteIdentifier(const QString& name);

private:
    static int authorize(void* self, int action, const char* first, const char*, const char*, const char*);
    // Begin and commit of a transaction, each compiled once: a shot's commit runs them every time.
    enum class ControlStep { begin, beginImmediate, beginExclusive, commit };
    void runControl(ControlStep step);
    static void rowChanged(void* self, int op, const char* database, const char* table, long long rowid);

    QString m_path;
    SQLite::Database m_db;
    int m_savepointCounter = 0;

    // Declared after m_db, so the statements are finalised before the connection closes.
    using SlotPtr = std::shared_ptr<Statement::Slot>;
    std::list<std::string> m_recent;
    std::unordered_map<std::string, std::pair<SlotPtr, std::list<std::string>::iterator>> m_statements;
    std::array<SlotPtr, 4> m_control;
    bool m_schemaChanged = false;
    std::string m_dropping;
    std::uint64_t m_statementsPrepared = 0;
    std::uint64_t m_statementsRun = 0;
    std::unordered_map<std::string, std::uint64_t> m_rowChanges;
};

} // namespace tarvex::storage
