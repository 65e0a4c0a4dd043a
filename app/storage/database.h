#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <SQLiteCpp/Database.h>

#include <string>
#include <type_traits>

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
class Database
{
public:
    static constexpr int kBusyTimeoutMs = 3000;

    // Opens (creating when missing) the file read-write in WAL mode with a busy timeout. Foreign keys
    // are switched on unless the caller wants them off until its schema work is done.
    explicit Database(const QString& path, bool foreignKeys = true);

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString path() const { return m_path; }
    SQLite::Database& handle() { return m_db; }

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
    QString m_path;
    SQLite::Database m_db;
    int m_savepointCounter = 0;
};

} // namespace tarvex::storage
