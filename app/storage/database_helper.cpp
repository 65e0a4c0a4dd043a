/*
 * Opens the application's SQLite database once, brings its schema to the current version and keeps
 * the connection for the helper's other methods. They await database(), which returns the open
 * connection, waits for an open in progress, or opens the file itself through openAppDatabase()
 * and openSchema(). openSchema() creates or upgrades the tables in one exclusive transaction and
 * switches foreign keys on after it. m_db and m_initializing are the shared state: the flag keeps
 * a second open from starting while the first is suspended. As the helper may be destroyed during
 * an await, database() checks a QPointer before it touches members again.
 */
#include "storage/database_helper.h"

#include "platform/debug_log.h"
#include "platform/paths.h"
#include "platform/startup_log.h"
#include "storage/built_in_players.h"
#include "storage/database_exception.h"
#include "storage/player_stats.h"
#include "storage/schema.h"
#include "storage/schema_upgrader.h"
#include "storage/session_recovery.h"
#include "storage/session_schema_repair.h"
#include "storage/wal_checkpoints.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <QCoroTimer>

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include "platform/error_text.h"

namespace tarvex::storage
{

namespace
{


// Thrown by database() when its QPointer has become null after an await. It is a free function, so
// it can still be called when no helper is left.
DatabaseException helperGone()
{
    return DatabaseException(QStringLiteral("The database helper went away while its database was opening"));
}

// Three forms count as missing: SQL NULL, the empty string and the text 'null', which is how a
// JSON null is written out. Other text is left alone, even '{}'. The COUNT and the UPDATE share
// this condition so that both see the same rows. It is a bare OR chain, so put it in brackets
// before joining it to another term with AND.
constexpr char kMissingPreferencesCondition[]
    = "announcementPreferences IS NULL OR announcementPreferences = '' OR announcementPreferences = 'null'";

} // namespace

DatabaseHelper::DatabaseHelper(StorageSettings settings, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
{
}

// QObject deletes its children in its own destructor, which runs after m_db has already been
// destroyed. The checkpoints work on that connection's handle, so they are deleted by hand here
// first.
DatabaseHelper::~DatabaseHelper()
{
    // The log's hook goes before the connection closes.
    qDeleteAll(findChildren<WalCheckpoints*>(Qt::FindDirectChildrenOnly));
}

// Read when a new file is seeded, when the standard chain upgrades an old one, and on each
// preference repair. Defaults set after the open therefore reach only later repairs.
void DatabaseHelper::setPreferenceDefaults(PreferenceDefaults defaults)
{
    m_preferenceDefaults = std::move(defaults);
}

// Without a chain an older file is not upgraded: onUpgrade() reports an error and the file keeps
// its version.
void DatabaseHelper::setUpgradeChain(UpgradeChain chain)
{
    m_upgradeChain = std::move(chain);
}

void DatabaseHelper::useStandardUpgradeChain()
{
    // The lambda captures this and reads the members only when the upgrade runs, so the chain must
    // not be called after the helper is gone.
    m_upgradeChain = [this](Database& db, int oldVersion, int newVersion) {
        UpgradeOptions options;
        options.guestPin = m_settings.guestPin;
        options.preferenceDefaults = m_preferenceDefaults;
        return runSchemaUpgrade(db, oldVersion, newVersion, options);
    };
}

QCoro::Task<Database*> DatabaseHelper::database()
{
    if (m_db) {
        co_return m_db.get();
    }
    QPointer<DatabaseHelper> self(this);
    // After a failed open the flag is false and m_db still null. The first waiter to wake then
    // leaves the loop and opens the file itself, while the others find the flag set again or the
    // connection ready.
    while (m_initializing) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(100));
        if (!self) {
            throw helperGone();
        }
    }
    // Another caller may have finished the open while this one slept.
    if (m_db) {
        co_return m_db.get();
    }

    // Set before the await, so that a call arriving while the open is suspended waits instead of
    // opening the file a second time.
    m_initializing = true;
    std::unique_ptr<Database> opened;
    try {
        opened = co_await openAppDatabase();
    } catch (...) {
        // Back to not opened, so that waiting and later callers try the open themselves.
        if (self) {
            m_initializing = false;
        }
        throw;
    }
    // openAppDatabase() is virtual and an override may suspend, so the helper can be gone by now;
    // opened then closes the connection on its own.
    if (!self) {
        throw helperGone();
    }
    // m_db must be set before the repair below, which itself awaits database(). With m_db set that
    // call returns at once; otherwise it would wait for m_initializing, which is cleared only
    // after the repair ends.
    m_db = std::move(opened);
    // The shots of a range's commit go on before the log is copied back, not after it.
    (new WalCheckpoints(m_db->handle().getHandle(), this))->deferToLoop();

    // Players without preferences do not make the database unusable, so a failed repair never
    // fails the open; its bool result is not looked at either.
    try {
        co_await repairAnnouncementPreferences();
    } catch (const std::exception& e) {
        debugPrint(
            QStringLiteral("⚠️ Warning: Announcement preferences fix failed during initialization: ")
            + errorText(e));
    }
    if (!self) {
        throw helperGone();
    }
    m_initializing = false;
    co_return m_db.get();
}

QCoro::Task<std::unique_ptr<Database>> DatabaseHelper::openAppDatabase()
{
    debugPrint(QStringLiteral("[DATABASE] Initializing database"));
    debugPrint(QStringLiteral("[DATABASE] Using SQLite %1 through SQLiteCpp (desktop mode)")
                   .arg(QLatin1String(sqlite3_libversion())));
    try {
        const QString path = databasePath();
        debugPrint(QStringLiteral("[DATABASE] DB path resolved to: ") + path);
        const QFileInfo file(path);
        // Looked up before the connection is made, because opening creates a missing file. The
        // answer is only logged; openSchema() decides from the stored version whether to create
        // tables.
        if (file.exists()) {
            debugPrint(QStringLiteral("[DATABASE] Existing DB file size: %1 bytes").arg(file.size()));
        } else {
            debugPrint(QStringLiteral("[DATABASE] No DB file found – will create new one"));
        }
        // Foreign keys stay off while the schema is created or upgraded; onOpen switches them on.
        auto db = std::make_unique<Database>(path, false);
        openSchema(*db);
        co_return db;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("❌ Critical error during database initialization: ") + errorText(e));
        throw;
    }
}

void DatabaseHelper::openSchema(Database& db)
{
    // A file at the current version skips the transaction, so an ordinary start takes no exclusive
    // lock.
    if (db.userVersion() != kDatabaseVersion) {
        Database::Transaction tx(db, TransactionBehavior::Exclusive);
        // Read again under the lock, since another connection may have created or upgraded the
        // schema after the first check. In that case stored equals kDatabaseVersion, no step runs
        // and an empty transaction is committed.
        const int stored = db.userVersion();
        bool stamp = true;
        // SQLite gives a new file user version 0, so 0 means that no tables have been created yet.
        // A stored version above the current one runs neither branch and is only stamped.
        if (stored == 0) {
            onCreate(db, kDatabaseVersion);
        } else if (stored < kDatabaseVersion) {
            stamp = onUpgrade(db, stored, kDatabaseVersion);
        }
        if (stamp) {
            if (stored != kDatabaseVersion) {
                // Stamped in the same transaction as the schema change, so the file never holds
                // the new version with the old tables or the reverse.
                db.setUserVersion(kDatabaseVersion);
            }
            tx.commit();
        } else {
            tx.rollback();
        }
    }
    // Must come after the transaction has ended, because SQLite ignores a change of foreign_keys
    // inside one. It also runs after a rolled back upgrade, as the file stays in use at its old
    // version.
    onOpen(db);
}

void DatabaseHelper::onCreate(Database& db, int version)
{
    debugPrint(QStringLiteral("Creating new database v%1").arg(version));
    const std::vector<SchemaStatement> statements = creationStatements();
    // Ends as the index of the last statement for player_events. If statements 4 and 5 both belong
    // to that table, seeding runs after 5 and before 6. The start value lies past the end, so
    // without such a statement nothing is seeded.
    std::size_t seedAfter = statements.size();
    for (std::size_t i = 0; i < statements.size(); ++i) {
        if (statements[i].table == QLatin1String("player_events")) {
            seedAfter = i;
        }
    }
    for (std::size_t i = 0; i < statements.size(); ++i) {
        db.execute(statements[i].sql);
        if (i == seedAfter) {
            seedBuiltInPlayers(db, m_settings.guestPin, m_preferenceDefaults);
        }
    }
    debugPrint(
        QStringLiteral("Database tables created successfully (including competition tables v30 + practice "
                       "parity v44 + lane display dual-mode v45 + built-in players v49 + zero_review_log "
                       "v54 + finals v55)"));
}

bool DatabaseHelper::onUpgrade(Database& db, int oldVersion, int newVersion)
{
    debugPrint(QStringLiteral("🚀 Upgrading database v%1 -> v%2 with data protection")
                   .arg(oldVersion)
                   .arg(newVersion));
    // A missing chain, a chain that returns false and a thrown std::exception all end in this text
    // and a return of false. openSchema() then rolls back and goes on, so a failed upgrade does
    // not stop the application from opening the file.
    QString error;
    try {
        if (!m_upgradeChain) {
            error = QStringLiteral("no upgrade steps are installed for v%1").arg(oldVersion);
        } else if (!m_upgradeChain(db, oldVersion, newVersion)) {
            error = QStringLiteral("an upgrade step failed");
        }
    } catch (const std::exception& e) {
        error = errorText(e);
    }
    if (error.isEmpty()) {
        debugPrint(QStringLiteral("✅ Database upgrade completed successfully"));
        debugPrint(QStringLiteral("✅ Database upgrade completed successfully with data protection"));
        return true;
    }
    // Stamping the new version would skip the failed steps for good; keep the old one so that the next
    // start tries again, and go on with the file as it was.
    debugPrint(QStringLiteral("❌ Database upgrade error: ") + error);
    debugPrint(QStringLiteral(
        "⚠️ Database upgrade rolled back; the file stays at v%1 and the upgrade runs again "
        "at the next start")
                   .arg(oldVersion));
    return false;
}

void DatabaseHelper::onOpen(Database& db)
{
    db.enableForeignKeys();
    debugPrint(QStringLiteral("Database opened successfully (foreign_keys=ON)"));
}

QString DatabaseHelper::databasePath() const
{
    QString path;
    if (!m_settings.databasePath.isEmpty()) {
        path = m_settings.databasePath;
        // mkpath() also returns true when the folder already exists, so false means that it could
        // not be made. For /data/club/a.db the folder is /data/club.
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            throw DatabaseException(
                QStringLiteral("Cannot create the database folder"), QFileInfo(path).absolutePath());
        }
    } else {
        const QString folder = Paths::ensureApplicationSupport();
        if (folder.isEmpty()) {
            throw DatabaseException(
                QStringLiteral("No application support folder"), Paths::applicationSupport());
        }
        path = QDir(folder).filePath(QStringLiteral("tarvex.db"));
    }
    // Qt works with forward slashes; on Windows they become backslashes here, on other systems the
    // path is unchanged.
    path = QDir::toNativeSeparators(path);
    debugPrint(QStringLiteral("[DATABASE] Desktop DB path: ") + path);
    startupLog(QStringLiteral("DB path = ") + path);
    return path;
}

// Measures the main file alone, so pages still in the write-ahead log are not counted. The path
// lookup may create the folder and writes its log lines on each call.
qint64 DatabaseHelper::databaseFileSize() const
{
    try {
        const QFileInfo file(databasePath());
        return file.exists() ? file.size() : 0;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error getting database size: ") + errorText(e));
        return 0;
    }
}

// True means that no error occurred, not that rows were changed: it is also the answer when no
// player lacks preferences or no defaults are installed. Called before the open, it triggers the
// open, which runs this repair once itself, so the outer call normally counts 0.
QCoro::Task<bool> DatabaseHelper::repairAnnouncementPreferences()
{
    try {
        try {
            Database* db = co_await database();
            const QString condition = QLatin1String(kMissingPreferencesCondition);
            const qint64 count
                = db->queryValue(QStringLiteral("SELECT COUNT(*) AS count FROM players WHERE ") + condition)
                      .get<qint64>();
            if (count == 0) {
                co_return true;
            }
            // The rows stay as they are and are found again by the next repair.
            if (!m_preferenceDefaults.announcementPreferences) {
                debugPrint(
                    QStringLiteral("[DB] Announcement preferences fix skipped for %1 players: no default "
                                   "preferences available")
                        .arg(count));
                co_return true;
            }
            const QString defaults = m_preferenceDefaults.announcementPreferences();
            // The defaults are bound as an argument, so quotes in their JSON text cannot break the
            // statement.
            db->execute(QStringLiteral("UPDATE players SET announcementPreferences = ? WHERE ") + condition,
                { defaults });
            debugPrint(QStringLiteral("[DB] Fixed announcement preferences for %1 players").arg(count));
            co_return true;
        } catch (const std::exception& e) {
            debugPrint(QStringLiteral("[DB] Announcement preferences fix error: ") + errorText(e));
            co_return false;
        }
    } catch (...) {
        debugPrint(QStringLiteral("[DB] Announcement prefs init error: unknown error"));
        co_return false;
    }
}

QCoro::Task<> DatabaseHelper::ensureDatabaseReady()
{
    try {
        co_await database();
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error ensuring database is ready: ") + errorText(e));
    }
}

QCoro::Task<> DatabaseHelper::repairSessionSchema()
{
    Database* db = nullptr;
    try {
        db = co_await database();
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error checking/fixing database schema: ") + errorText(e));
        co_return;
    }
    // The storage:: prefix is needed: inside this class the plain name finds the member function,
    // not the free one. The same holds for recoverOrphanSessions and recomputePlayerStats below.
    storage::repairSessionSchema(*db);
}

QCoro::Task<QList<Json>> DatabaseHelper::recoverOrphanSessions()
{
    debugPrint(QStringLiteral("[DATABASE RECOVERY] Searching for orphaned or corrupted sessions"));
    QPointer<DatabaseHelper> self(this);
    // A failed open is only logged here, and the database() call below then tries the open once
    // more before recovery gives up with an empty list.
    co_await ensureDatabaseReady();
    if (!self) {
        co_return {};
    }
    Database* db = nullptr;
    try {
        db = co_await database();
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[DATABASE RECOVERY] Error in recovery process: ") + errorText(e));
        co_return {};
    }
    co_return storage::recoverOrphanSessions(*db);
}

QCoro::Task<> DatabaseHelper::logDatabaseStats()
{
    try {
        Database* db = co_await database();
        const qint64 size = databaseFileSize();
        const auto count = [db](const char* sql) {
            const Json value = db->queryValue(QLatin1String(sql));
            return value.is_number() ? value.get<qint64>() : 0;
        };
        const qint64 sessions = count("SELECT COUNT(*) FROM sessions");
        const qint64 shots = count("SELECT COUNT(*) FROM shots");
        const qint64 players = count("SELECT COUNT(*) FROM players");
        // Rounds to the nearest kilobyte: 1536 bytes are 1.5 and are logged as 2 KB.
        const long long kilobytes = std::llround(static_cast<double>(size) / 1024.0);
        debugPrint(QStringLiteral("[DB] v%1 | %2 KB | %3 players, %4 sessions, %5 shots")
                       .arg(kDatabaseVersion)
                       .arg(kilobytes)
                       .arg(players)
                       .arg(sessions)
                       .arg(shots));
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[DB] Startup diagnostics error: ") + errorText(e));
    }
}

// The id is taken by value, as in the other coroutines here, because the coroutine keeps its own
// copy while suspended; a reference could dangle by the time it resumes.
QCoro::Task<> DatabaseHelper::recomputePlayerStats(QString playerId)
{
    Database* db = co_await database();
    storage::recomputePlayerStats(*db, playerId);
}

} // namespace tarvex::storage

namespace tarvex::storage
{

QCoro::Task<std::optional<Json>> DatabaseHelper::getCatchMeProgress(QString playerId, QString eventType)
{
    try {
        Database* db = co_await database();
        const QList<Json> rows = db->query(QStringLiteral("catch_me_progress"),
            QStringLiteral("playerId = ? AND eventType = ?"), { playerId, eventType }, {}, 1);
        if (rows.isEmpty()) {
            co_return std::nullopt;
        }
        co_return rows.first();
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error getting Zirav Ov progress: ") + errorText(e));
        throw;
    }
}

QCoro::Task<> DatabaseHelper::insertCatchMeProgress(Json row)
{
    try {
        Database* db = co_await database();
        // Replace deletes the conflicting row before it inserts, so a column absent from the new
        // row gets its default, not the old value.
        db->insert(QStringLiteral("catch_me_progress"), row, ConflictAction::Replace);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error inserting Zirav Ov progress: ") + errorText(e));
        throw;
    }
}

// The row must hold playerId and eventType, as they select the record. Nothing is awaited after
// the open, so no other coroutine on this thread can run between the update, the check and the
// insert.
QCoro::Task<> DatabaseHelper::updateCatchMeProgress(Json row)
{
    try {
        Database* db = co_await database();
        const QList<Json> pair { row["playerId"], row["eventType"] };
        const QString where = QStringLiteral("playerId = ? AND eventType = ?");
        // SQLite counts matched rows even when the values stay the same, so 0 means that no row
        // matched, not that nothing was new.
        if (db->update(QStringLiteral("catch_me_progress"), row, where, pair) > 0) {
            co_return;
        }
        debugPrint(QStringLiteral("Zirav Ov progress UPDATE returned 0 rows - inserting instead"));
        if (!db->query(QStringLiteral("catch_me_progress"), where, pair, {}, 1).isEmpty()) {
            throw DatabaseException(
                QStringLiteral("Failed to update Zirav Ov progress - UPDATE returned 0 rows but row exists!"));
        }
        // A plain insert, not Replace, so a clash with another row raises an error instead of
        // deleting that row.
        db->insert(QStringLiteral("catch_me_progress"), row);
        debugPrint(QStringLiteral("Created new Zirav Ov progress row"));
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error updating Zirav Ov progress: ") + errorText(e));
        throw;
    }
}

QCoro::Task<> DatabaseHelper::insertCatchMeSession(Json row)
{
    try {
        Database* db = co_await database();
        db->insert(QStringLiteral("catch_me_sessions"), row, ConflictAction::Replace);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error inserting Zirav Ov session: ") + errorText(e));
        throw;
    }
}

QCoro::Task<> DatabaseHelper::updateCatchMeSession(Json row)
{
    try {
        Database* db = co_await database();
        // There is no insert fallback as there is for progress: an id without a row changes
        // nothing and raises no error.
        db->update(QStringLiteral("catch_me_sessions"), row, QStringLiteral("id = ?"), { row["id"] });
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Error updating Zirav Ov session: ") + errorText(e));
        throw;
    }
}

QCoro::Task<> DatabaseHelper::insertTrainerCertificate(Json row)
{
    try {
        Database* db = co_await database();
        db->insert(QStringLiteral("tx_trainer_certificates"), row, ConflictAction::Replace);
        // The log line reads the id as text, so the row must carry a text id.
        debugPrint(QStringLiteral("✅ Inserted VO Rerurav certificate: ") + row["id"].get<QString>());
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("❌ Error inserting VO Rerurav certificate: ") + errorText(e));
        throw;
    }
}

QCoro::Task<QList<Json>> DatabaseHelper::getTrainerCertificates(QString playerId, QString eventType)
{
    try {
        Database* db = co_await database();
        // Certificates of the same date are ordered by rowid, which puts the later insert first.
        const QList<Json> rows = db->query(QStringLiteral("tx_trainer_certificates"),
            QStringLiteral("playerId = ? AND eventType = ?"), { playerId, eventType },
            QStringLiteral("achievementDate DESC, rowid DESC"));
        // Both texts go into one arg() call, so a place marker such as %3 inside the player id is
        // not filled in with the event.
        debugPrint(QStringLiteral("📜 Retrieved %1 certificates for player %2, event %3")
                       .arg(rows.size())
                       .arg(playerId, eventType));
        co_return rows;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("❌ Error getting VO Rerurav certificates: ") + errorText(e));
        co_return {};
    }
}

} // namespace tarvex::storage

#include "moc_database_helper.cpp"
