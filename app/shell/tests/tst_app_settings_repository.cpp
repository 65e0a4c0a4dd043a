/*
 * Runs AppSettingsRepository against a real SQLite database to check its table upgrades, its cache
 * and what stays stored after failures. Each test builds its own Fixture, so no row or cached
 * record carries over. Results are checked in the row itself, in the cached record, in captured
 * log lines, or after restart(), which empties the cache so that the next load has to query the
 * database. Faults are produced inside SQLite, by an authorizer, a trigger or a direct UPDATE.
 */
#include "shell/app_settings_repository.h"
#include "shell/controller_pin.h"
#include "storage/database_helper.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QCoroTask>
#include <QTest>

#include <sqlite3.h>

#include <functional>
#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shell;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;

namespace
{

// A settings repository over its own database in a fresh home.
struct Fixture {
    // The order of the members matters: the helper takes its path from home and the repository is
    // built on the helper. Destruction runs in reverse, so the repository goes first.
    test::TestHome home;
    DatabaseHelper helper { StorageSettings { home.filePath(QStringLiteral("tarvex.db")) } };
    std::unique_ptr<AppSettingsRepository> repository = std::make_unique<AppSettingsRepository>(helper);

    Database& db() { return *QCoro::waitFor(helper.database()); }
    // A new repository with a cold cache, as at the next start.
    void restart() { repository = std::make_unique<AppSettingsRepository>(helper); }
    // Reads the row past the repository and its cache, and gives a null Json when there is none.
    // The table must exist and no authorizer may refuse app_mode, because SELECT * reads that
    // column too.
    Json row()
    {
        const QList<Json> rows = db().rawQuery(QStringLiteral("SELECT * FROM app_settings WHERE id = 1"));
        return rows.isEmpty() ? Json() : rows.first();
    }
};

// Refuses every read of app_settings.app_mode on the connection, as a
// transient read failure would.
int denyModeReads(void*, int action, const char* table, const char* column, const char*, const char*)
{
    // SQLite calls this while it compiles a statement, so a denied column makes the whole SELECT
    // fail before a row is fetched. Statements that do not read app_mode still go through. The
    // names are tested for null first, since other actions can pass null and a string_view cannot
    // be built from it.
    if (action == SQLITE_READ && table != nullptr && column != nullptr
        && std::string_view(table) == "app_settings" && std::string_view(column) == "app_mode") {
        return SQLITE_DENY;
    }
    return SQLITE_OK;
}

// Gives an empty string for a null or a number, so a wrong type fails the comparison in the test
// instead of throwing from get.
QString text(const Json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

} // namespace

class tst_AppSettingsRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A table without a row gives the default record but leaves the cache empty. The second load
    // shows it: the message count goes from 1 to 2 only because the repository looks in the table
    // again.
    void freshDatabaseHasNoRowAndDoesNotCacheTheDefault()
    {
        Fixture f;
        test::LogCapture log;
        QCoro::waitFor(f.repository->ensureAppSettingsTable());
        QVERIFY(log.contains(QStringLiteral("[AppSettingsRepository] Creating app_settings table...")));
        QVERIFY(log.contains(QStringLiteral("[AppSettingsRepository] ✅ Created app_settings table")));
        // A new table also passes through the step that adds later columns, which is why
        // controller_pin is logged as added here.
        QVERIFY(log.contains(QStringLiteral("[AppSettingsRepository] Added controller_pin column")));

        const AppSettings first = QCoro::waitFor(f.repository->loadAppSettings());
        QCOMPARE(first, AppSettings {});
        QVERIFY(!f.repository->cached().has_value());
        QCOMPARE(
            log.count(QStringLiteral("[AppSettingsRepository] No settings found, returning default")), 1);
        QCoro::waitFor(f.repository->loadAppSettings());
        QCOMPARE(
            log.count(QStringLiteral("[AppSettingsRepository] No settings found, returning default")), 2);
    }

    // The table starts with eight columns, and the load itself has to add the other ten, to reach
    // 18, before it reads the row.
    void olderTableGainsTheLaterColumns()
    {
        Fixture f;
        f.db().execute(QStringLiteral(
            "CREATE TABLE app_settings (id INTEGER PRIMARY KEY, app_mode TEXT NOT NULL DEFAULT 'controller', "
            "range_type TEXT NOT NULL DEFAULT 'range10m', display_lane_number INTEGER DEFAULT 1, "
            "connection_timeout INTEGER DEFAULT 10, auto_reconnect INTEGER DEFAULT 1, "
            "auto_save_sessions INTEGER DEFAULT 1, last_updated TEXT)"));
        f.db().execute(QStringLiteral("INSERT INTO app_settings (id, app_mode, range_type, last_updated) "
                                      "VALUES (1, 'display', 'range50m', '2024-01-02T03:04:05')"));
        test::LogCapture log;
        const AppSettings loaded = QCoro::waitFor(f.repository->loadAppSettings());
        QVERIFY(!log.contains(QStringLiteral("Creating app_settings table")));
        QCOMPARE(log.count(QStringLiteral("[AppSettingsRepository] Added ")), 1);
        QCOMPARE(f.db().columnNames(QStringLiteral("app_settings")).size(), 18);
        QCOMPARE(loaded.appMode, AppMode::display);
        QCOMPARE(loaded.rangeType, RangeType::range50m);
        QCOMPARE(loaded.entryChoice, QStringLiteral("unset"));
        QCOMPARE(loaded.finalsChampionHoldSeconds, 6);
        QVERIFY(log.contains(QStringLiteral("[AppSettingsRepository] Loaded settings: AppSettings(mode: "
                                            "display, range: 50m, displayLane: 1)")));

        // Up to date: running the step again changes nothing and logs nothing.
        log.clear();
        QCoro::waitFor(f.repository->ensureAppSettingsTable());
        QVERIFY(log.lines().isEmpty());
    }

    // A table that already has some of the later columns gains the others, in the statements' order
    // after the ones it had, and only a missing controller_pin is logged as added.
    void tableWithSomeLaterColumnsGainsTheRest()
    {
        Fixture f;
        // Ten columns exist here, so eight are added. SQLite compares column names without regard
        // to case, so the upper-case ZERO_REVIEW_ENABLED must count as present; adding
        // zero_review_enabled would fail as a duplicate.
        f.db().execute(QStringLiteral(
            "CREATE TABLE app_settings (id INTEGER PRIMARY KEY, app_mode TEXT NOT NULL DEFAULT 'controller', "
            "range_type TEXT NOT NULL DEFAULT 'range10m', display_lane_number INTEGER DEFAULT 1, "
            "connection_timeout INTEGER DEFAULT 10, auto_reconnect INTEGER DEFAULT 1, "
            "auto_save_sessions INTEGER DEFAULT 1, last_updated TEXT, controller_pin TEXT, "
            "ZERO_REVIEW_ENABLED INTEGER DEFAULT 0)"));
        test::LogCapture log;
        QCoro::waitFor(f.repository->ensureAppSettingsTable());
        QCOMPARE(log.count(QStringLiteral("[AppSettingsRepository] Added ")), 0);
        const QStringList columns = f.db().columnNames(QStringLiteral("app_settings"));
        QCOMPARE(columns.size(), 18);
        QCOMPARE(columns.mid(8, 4),
            QStringList({ QStringLiteral("controller_pin"), QStringLiteral("ZERO_REVIEW_ENABLED"),
                QStringLiteral("practice_firebase_enabled"), QStringLiteral("practice_firebase_url") }));
        QCOMPARE(columns.last(), QStringLiteral("entry_choice"));
        // Only the id is given, so the values read back are the column defaults, first of a column
        // that was there and then of an added one.
        f.db().execute(QStringLiteral("INSERT INTO app_settings (id) VALUES (1)"));
        QCOMPARE(f.row()["ZERO_REVIEW_ENABLED"].get<int>(), 0);
        QCOMPARE(f.row()["finals_champion_hold_seconds"].get<int>(), 6);
    }

    // A new database and one upgraded from the first eight columns hold the same table, to the text
    // of its stored statement and the defaults its columns give.
    void newAndUpgradedTablesAreTheSame()
    {
        Fixture fresh;
        QCoro::waitFor(fresh.repository->ensureAppSettingsTable());
        Fixture upgraded;
        upgraded.db().execute(QStringLiteral(
            "CREATE TABLE app_settings (id INTEGER PRIMARY KEY, app_mode TEXT NOT NULL DEFAULT 'controller', "
            "range_type TEXT NOT NULL DEFAULT 'range10m', display_lane_number INTEGER DEFAULT 1, "
            "connection_timeout INTEGER DEFAULT 10, auto_reconnect INTEGER DEFAULT 1, "
            "auto_save_sessions INTEGER DEFAULT 1, last_updated TEXT)"));
        QCoro::waitFor(upgraded.repository->ensureAppSettingsTable());
        // SQLite extends this stored text when ALTER TABLE adds a column, so equal texts need the
        // same first statement and the same additions in the same order.
        const QString schema
            = QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'app_settings'");
        const QList<Json> freshSql = fresh.db().rawQuery(schema);
        const QList<Json> upgradedSql = upgraded.db().rawQuery(schema);
        QCOMPARE(freshSql.size(), 1);
        QCOMPARE(upgradedSql.size(), 1);
        QCOMPARE(text(freshSql.first()["sql"]), text(upgradedSql.first()["sql"]));
        // The name notnull is quoted because it is also an SQLite keyword. Ordering by cid lets
        // the two results be compared as whole lists.
        const QString columns = QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk "
                                               "FROM pragma_table_info('app_settings') ORDER BY cid");
        const QList<Json> freshColumns = fresh.db().rawQuery(columns);
        QCOMPARE(freshColumns.size(), 18);
        QVERIFY(freshColumns == upgraded.db().rawQuery(columns));
        // A row with only its id takes its other values from the defaults, so this compares what
        // the defaults yield and not just their text.
        for (Fixture* f : { &fresh, &upgraded }) {
            f->db().execute(QStringLiteral("INSERT INTO app_settings (id) VALUES (1)"));
        }
        QVERIFY2(fresh.row() == upgraded.row(), fresh.row().dump().c_str());
    }

    void saveWritesTheRowAndTheNextStartReadsIt()
    {
        Fixture f;
        AppSettings settings;
        settings.appMode = AppMode::display;
        settings.rangeType = RangeType::range25m;
        test::LogCapture log;
        QVERIFY(QCoro::waitFor(f.repository->saveAppSettings(settings)));
        QVERIFY(log.contains(QStringLiteral("[AppSettingsRepository] ✅ Saved settings: AppSettings(mode: "
                                            "display, range: 25m, displayLane: 1)")));
        QVERIFY(f.repository->cached().has_value());
        // settings was given no time, so the cache must hold the record with the time of the save,
        // not a plain copy of the argument.
        QVERIFY(f.repository->cached()->lastUpdated.has_value());

        f.restart();
        const AppSettings loaded = QCoro::waitFor(f.repository->loadAppSettings());
        QCOMPARE(loaded.appMode, AppMode::display);
        QCOMPARE(loaded.rangeType, RangeType::range25m);
        QVERIFY(loaded.lastUpdated.has_value());
    }

    void controllerPinIsStoredSaltedOnly()
    {
        Fixture f;
        AppSettings settings;
        settings.controllerPin = QStringLiteral("2468");
        test::LogCapture log;
        QVERIFY(QCoro::waitFor(f.repository->saveAppSettings(settings)));
        const QString stored = text(f.row()["controller_pin"]);
        QVERIFY(isSaltedControllerPin(stored));
        QVERIFY(controllerPinMatches(stored, QStringLiteral("2468")));
        // The cache must hold the very string that is in the row; a cached copy of the plain
        // digits would fail here.
        QCOMPARE(f.repository->cached()->controllerPin, std::optional<QString>(stored));
        for (const QString& line : log.lines()) {
            QVERIFY(!line.contains(QStringLiteral("2468")));
        }

        // An older row's plain digits become salted on the next save.
        f.db().execute(QStringLiteral("UPDATE app_settings SET controller_pin = '1357' WHERE id = 1"));
        // The cache still holds the salted 2468. Dropping it makes setRangeType start from the
        // plain 1357 just written and carry that into its save.
        f.restart();
        QVERIFY(QCoro::waitFor(f.repository->setRangeType(RangeType::range50m)));
        const QString resaved = text(f.row()["controller_pin"]);
        QVERIFY(isSaltedControllerPin(resaved));
        QVERIFY(controllerPinMatches(resaved, QStringLiteral("1357")));
    }

    // A setter changes its own columns and must carry the rest over, so the four calls end with
    // all their values beside the range, pin and flag of the first save.
    void settersCopyTheStoredRecord()
    {
        Fixture f;
        AppSettings controller;
        controller.rangeType = RangeType::range25m;
        controller.controllerPin = saltControllerPin(QStringLiteral("1234"));
        controller.zeroReviewEnabled = false;
        QVERIFY(QCoro::waitFor(f.repository->saveAppSettings(controller)));
        // Kept for the comparisons below: a value that is already salted has to pass through later
        // saves unchanged, or the digits 1234 would stop matching it.
        const QString pin = text(f.row()["controller_pin"]);

        QVERIFY(QCoro::waitFor(f.repository->setControllerName(QStringLiteral("Hall B"))));
        QVERIFY(QCoro::waitFor(f.repository->setFinalsChampionHoldSeconds(30)));
        QVERIFY(QCoro::waitFor(f.repository->savePracticePublishing(
            false, QStringLiteral("https://rtdb.invalid"), QStringLiteral("654321"))));
        QVERIFY(QCoro::waitFor(f.repository->setAppModeTraining()));

        f.restart();
        const AppSettings s = QCoro::waitFor(f.repository->loadAppSettings());
        QCOMPARE(s.appMode, AppMode::training);
        QCOMPARE(s.rangeType, RangeType::range25m);
        QCOMPARE(s.controllerPin, std::optional<QString>(pin));
        QCOMPARE(s.zeroReviewEnabled, false);
        QCOMPARE(s.controllerName, std::optional<QString>(QStringLiteral("Hall B")));
        // The 30 given above is over the limit and comes back as 15.
        QCOMPARE(s.finalsChampionHoldSeconds, 15);
        QCOMPARE(s.practiceFirebaseEnabled, false);
        QCOMPARE(s.practiceFirebaseUrl, std::optional<QString>(QStringLiteral("https://rtdb.invalid")));
        QCOMPARE(s.practiceDefaultLivePin, std::optional<QString>(QStringLiteral("654321")));

        // A whole new record, as the controller set-up saves, resets what a copy keeps.
        AppSettings fresh;
        // The pin is copied by hand, since a new record starts without one and the save would
        // write a null over it.
        fresh.controllerPin = pin;
        QVERIFY(QCoro::waitFor(f.repository->saveAppSettings(fresh)));
        f.restart();
        const AppSettings reset = QCoro::waitFor(f.repository->loadAppSettings());
        QCOMPARE(reset.controllerName, std::nullopt);
        QCOMPARE(reset.practiceFirebaseEnabled, true);
        QCOMPARE(reset.controllerPin, std::optional<QString>(pin));
    }

    // An empty table is not a read failure. The setter takes the default record, changes the mode
    // and stores a complete row, unlike setterWithNoRowToUpdateFails, where the read is refused.
    void setterOnAFreshDatabaseWritesTheDefaultsWithItsValue()
    {
        Fixture f;
        QVERIFY(QCoro::waitFor(f.repository->setAppModeTraining()));
        const Json row = f.row();
        QCOMPARE(text(row["app_mode"]), QStringLiteral("training"));
        QCOMPARE(text(row["range_type"]), QStringLiteral("range10m"));
        QCOMPARE(text(row["entry_choice"]), QStringLiteral("unset"));
    }

    // A row that exists but cannot be parsed does fill the cache, with the default record, while a
    // missing row leaves the cache empty.
    void unreadableRowIsCachedAsTheDefault()
    {
        Fixture f;
        QVERIFY(QCoro::waitFor(f.repository->saveAppSettings(AppSettings {})));
        f.db().execute(QStringLiteral("UPDATE app_settings SET last_updated = 'not a time' WHERE id = 1"));
        f.restart();
        test::LogCapture log;
        const AppSettings loaded = QCoro::waitFor(f.repository->loadAppSettings());
        QVERIFY(log.contains(QStringLiteral("[AppSettings] Error parsing: ")));
        QVERIFY(!loaded.lastUpdated.has_value());
        QVERIFY(f.repository->cached().has_value());
    }

    void setterAfterAReadFailureKeepsRoleAndPin_data()
    {
        QTest::addColumn<bool>("queryFails");
        QTest::newRow("row cannot be read") << false;
        QTest::newRow("query fails") << true;
    }

    // When the stored record cannot be read, a setter must not save the defaults plus its own
    // value, as that would turn display into controller and drop the pin. It has to change its own
    // column and leave the others in the row alone.
    void setterAfterAReadFailureKeepsRoleAndPin()
    {
        QFETCH(bool, queryFails);
        Fixture f;
        AppSettings stored;
        stored.appMode = AppMode::display;
        stored.rangeType = RangeType::range50m;
        stored.controllerPin = saltControllerPin(QStringLiteral("8642"));
        stored.controllerName = QStringLiteral("Hall B");
        QVERIFY(QCoro::waitFor(f.repository->saveAppSettings(stored)));
        const QString pin = text(f.row()["controller_pin"]);
        f.restart();

        sqlite3* handle = f.db().handle().getHandle();
        if (queryFails) {
            sqlite3_set_authorizer(handle, &denyModeReads, nullptr);
        } else {
            // SQLite keeps text that is not a number as text even in an INTEGER column, so this
            // update succeeds and the row then fails to parse.
            f.db().execute(
                QStringLiteral("UPDATE app_settings SET display_lane_number = 'two' WHERE id = 1"));
        }
        test::LogCapture log;
        QVERIFY(QCoro::waitFor(f.repository->setFinalsConfirmGate(false)));
        // The second setter shows that the first left no default record behind for a whole save to
        // write.
        QVERIFY(QCoro::waitFor(f.repository->setControllerName(QStringLiteral("Hall C"))));
        // A null callback removes the authorizer and does no harm where none was set. It has to go
        // before row(), whose SELECT * would be refused.
        sqlite3_set_authorizer(handle, nullptr, nullptr);

        const Json row = f.row();
        QCOMPARE(text(row["app_mode"]), QStringLiteral("display"));
        QCOMPARE(text(row["range_type"]), QStringLiteral("range50m"));
        QCOMPARE(text(row["controller_pin"]), pin);
        QVERIFY(row["finals_confirm_gate_enabled"] == Json(0));
        QCOMPARE(text(row["controller_name"]), QStringLiteral("Hall C"));
        QVERIFY(!log.contains(QStringLiteral("✅ Saved settings: AppSettings(mode: controller")));
    }

    // With the read refused, the setter cannot tell that the table is empty. It may not insert
    // defaults, and there is no row to update, so it returns false and the table stays empty.
    void setterWithNoRowToUpdateFails()
    {
        Fixture f;
        QCoro::waitFor(f.repository->ensureAppSettingsTable());
        sqlite3* handle = f.db().handle().getHandle();
        sqlite3_set_authorizer(handle, &denyModeReads, nullptr);
        test::LogCapture log;
        QVERIFY(!QCoro::waitFor(f.repository->setFinalsLdStandings(false)));
        sqlite3_set_authorizer(handle, nullptr, nullptr);
        QVERIFY(log.contains(QStringLiteral("[AppSettingsRepository] ❌ Error saving settings: ")));
        QVERIFY(f.row().is_null());
    }

    // The cache may take a new record only once the write has succeeded; otherwise it would answer
    // display while the row still says tvDisplay.
    void failedWriteKeepsTheCache()
    {
        Fixture f;
        AppSettings first;
        first.appMode = AppMode::tvDisplay;
        QVERIFY(QCoro::waitFor(f.repository->saveAppSettings(first)));
        // The trigger comes after the first save, whose INSERT has to go through. RAISE(ABORT)
        // then makes the second save's statement fail and undoes what it changed.
        f.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON app_settings "
                                      "BEGIN SELECT RAISE(ABORT, 'read-only settings'); END"));
        AppSettings second;
        second.appMode = AppMode::display;
        test::LogCapture log;
        QVERIFY(!QCoro::waitFor(f.repository->saveAppSettings(second)));
        QVERIFY(log.contains(QStringLiteral("[AppSettingsRepository] ❌ Error saving settings: ")));
        QCOMPARE(f.repository->cached()->appMode, AppMode::tvDisplay);
    }

    void clearEmptiesTableAndCache()
    {
        Fixture f;
        QVERIFY(QCoro::waitFor(f.repository->saveAppSettings(AppSettings {})));
        test::LogCapture log;
        QCoro::waitFor(f.repository->clearAppSettings());
        QVERIFY(log.contains(QStringLiteral("[AppSettingsRepository] Settings cleared")));
        QVERIFY(!f.repository->cached().has_value());
        const AppSettings next = QCoro::waitFor(f.repository->loadAppSettings());
        // The saved record was the default one, so the time added by the save is what tells it
        // from the default record expected here.
        QVERIFY(!next.lastUpdated.has_value());
        QVERIFY(log.contains(QStringLiteral("[AppSettingsRepository] No settings found, returning default")));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_AppSettingsRepository)
#include "tst_app_settings_repository.moc"
