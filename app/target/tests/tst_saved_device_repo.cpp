/*
 * Runs the saved device repository against a real database in a test home, with ids and time under
 * the test's control. Each test builds its own Repo, puts rows in through the repository or
 * straight into the table, and runs the repository's tasks through runTask. Many then read the row
 * back by id, so that the stored state is checked and not just the returned value. The cases cover
 * merging by address, the marks a user sets, list order and limits, and how incomplete rows are
 * read.
 */
#include "task_runner.h"

#include "storage/database.h"
#include "storage/database_helper.h"
#include "target/saved_device_repo.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QTest>

#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::Json;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;
using tarvex::target::test::runTask;

namespace
{

// The odd milliseconds are deliberate test data: comparing a stored time with this value fails if
// the fraction is lost on its way through the text column.
const QDateTime kNow(QDate(2026, 3, 1), QTime(14, 5, 9, 123));

// A repository on a fresh database, with numbered ids and a clock the test moves.
struct Repo {
    // Member order matters. The helper's path comes from home, so home must be built first, and it
    // is destroyed after the helper that uses it.
    tarvex::test::TestHome home;
    DatabaseHelper helper { StorageSettings { home.filePath(QStringLiteral("tarvex.db")) } };
    QDateTime now = kNow;
    int nextId = 0;
    // Both callbacks capture this and read the members when called, so assigning r.now moves the
    // clock of a repository already in use. Ids run id-1, id-2 and so on.
    SavedDeviceRepo repo { helper, [this] { return QStringLiteral("id-%1").arg(++nextId); },
        [this] { return now; } };

    // The outer dereference takes the finished task's result, the inner one the database in it.
    Database& db() { return **runTask(helper.database()); }

    // A row written as it is, bypassing the repository.
    void putRow(const QString& id, const QString& ip, int count, const QString& createdAt,
        bool favorite = false, bool isDefault = false, const QString& lastConnected = {})
    {
        // The name is derived from the id, so a row "known" is called "T-known"; later
        // expectations build on that and on the fixed port 10901.
        Json row { { "id", id }, { "name", "T-" + id.toStdString() }, { "ip_address", ip }, { "port", 10901 },
            { "created_at", createdAt }, { "connection_count", count }, { "is_favorite", favorite ? 1 : 0 },
            { "is_default", isDefault ? 1 : 0 } };
        // Without a time the column is left out of the insert, rather than filled with an empty
        // string.
        if (!lastConnected.isEmpty()) {
            row["last_connected"] = lastConnected;
        }
        db().insert(QStringLiteral("saved_devices"), row);
    }

    // The row must exist: the second dereference needs a found device. Tests for a missing row
    // call findById themselves.
    SavedDevice device(const QString& id) { return **runTask(repo.findById(id)); }
    int rowCount()
    {
        return db().queryValue(QStringLiteral("SELECT COUNT(*) FROM saved_devices")).get<int>();
    }
};

DeviceInfo identified(const QString& name, qint64 model, const QString& serial)
{
    DeviceInfo info;
    info.name = name;
    info.model = model;
    info.productVersion = 251;
    info.serial = serial;
    info.connectionIp = QStringLiteral("10.109.109.4");
    return info;
}

QString iso(const QDateTime& time)
{
    // Uses the repository's own text form, so rows written by hand hold times it can read back.
    return savedDeviceTimeText(time);
}

} // namespace

class tst_SavedDeviceRepo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anIdentifiedTargetIsInsertedOnceAndCountedAfterwards()
    {
        Repo r;
        const auto first = runTask(
            recordIdentifiedTarget(r.repo, identified(QStringLiteral("TX-7"), 2, QStringLiteral("SN1")),
                QStringLiteral("10.109.109.4"), 10901));
        // Two levels are checked: the task finished, and it delivered a device.
        QVERIFY(first && first->has_value());
        QCOMPARE((*first)->connectionCount, 1);

        // An hour's step separates the two times: lastConnected must move with the clock, while
        // createdAt stays at the first visit.
        r.now = kNow.addSecs(3600);
        tarvex::test::LogCapture log;
        const auto second = runTask(
            recordIdentifiedTarget(r.repo, identified(QStringLiteral("TX-7b"), 2, QStringLiteral("SN1")),
                QStringLiteral("10.109.109.4"), 10901));
        QVERIFY(second && second->has_value());

        QCOMPARE(r.rowCount(), 1);
        // The first generated id still finds the row, so the second visit updated it instead of
        // replacing it under id-2.
        const SavedDevice stored = r.device(QStringLiteral("id-1"));
        QCOMPARE(stored.connectionCount, 2);
        QCOMPARE(stored.lastConnected, kNow.addSecs(3600));
        QCOMPARE(stored.createdAt, kNow);
        QCOMPARE(stored.name, QStringLiteral("TX-7b"));
        QCOMPARE(stored.model, TargetModel::model2);
        QCOMPARE(stored.mode, NetworkMode::lan);
        // The product version 251 is written digit by digit as V2.5.1.
        QCOMPARE(stored.firmwareVersion, QStringLiteral("V2.5.1"));
        QCOMPARE(stored.serialNumber, QStringLiteral("SN1"));
        QVERIFY(log.contains(QStringLiteral("[SavedDeviceRepo] Updated device: TX-7b (10.109.109.4)")));
        QVERIFY(log.contains(QStringLiteral("[HomeScreen] Saved device to repository: TX-7b")));
    }

    void anUnnamedTargetIsSavedAsUnknown()
    {
        Repo r;
        DeviceInfo info;
        // The info is left at its defaults, so the name, model, firmware text and absent serial
        // below are the fallbacks. Address and port come from the arguments.
        const auto stored = runTask(recordIdentifiedTarget(r.repo, info, QStringLiteral("127.0.0.1"), 10950));
        QCOMPARE((*stored)->name, QStringLiteral("Unknown Target"));
        QCOMPARE((*stored)->port, 10950);
        QCOMPARE((*stored)->model, TargetModel::legacy);
        QCOMPARE((*stored)->firmwareVersion, QStringLiteral("Unknown"));
        QVERIFY(!(*stored)->serialNumber);
    }

    void insertUpdatesTheRowOfTheSameAddress()
    {
        Repo r;
        r.putRow(QStringLiteral("old"), QStringLiteral("127.0.0.2"), 4, iso(kNow.addDays(-30)), true, false);
        // The update has no id and matches the row by address alone. Its creation time and cleared
        // favorite mark differ from the row's, to show that the stored ones win.
        SavedDevice update;
        update.name = QStringLiteral("Renamed");
        update.ip = QStringLiteral("127.0.0.2");
        update.createdAt = kNow;
        update.connectionCount = 9;
        update.isDefault = true;

        const SavedDevice written = *runTask(r.repo.insert(update));

        QCOMPARE(written.id, QStringLiteral("old"));
        const SavedDevice stored = r.device(QStringLiteral("old"));
        QCOMPARE(stored.name, QStringLiteral("Renamed"));
        QCOMPARE(stored.createdAt, kNow.addDays(-30));
        QVERIFY(stored.isFavorite);
        // A mark set on either side ends up set: favorite comes from the old row, default from the
        // update.
        QVERIFY(stored.isDefault);
        // The count is taken from the update: 9 replaces 4, and the two are not added up to 13.
        QCOMPARE(stored.connectionCount, 9);
        QCOMPARE(r.rowCount(), 1);
    }

    void aFoundTargetIsSavedWithoutTouchingWhatTheUserOrAConnectionSet_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("versionCode");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedVersion");
        QTest::newRow("named with a version")
            << QStringLiteral("LANE3") << 251 << QStringLiteral("LANE3") << QStringLiteral("V2.5.1");
        // An empty name keeps the stored one, and version code 109 leaves V1.0.0 in place. Code 0
        // in the next row does the same for the version, though its name is taken over.
        QTest::newRow("unnamed, version 109")
            << QString() << 109 << QStringLiteral("T-known") << QStringLiteral("V1.0.0");
        QTest::newRow("version 0") << QStringLiteral("X") << 0 << QStringLiteral("X")
                                   << QStringLiteral("V1.0.0");
    }

    void aFoundTargetIsSavedWithoutTouchingWhatTheUserOrAConnectionSet()
    {
        QFETCH(QString, name);
        QFETCH(int, versionCode);
        Repo r;
        r.putRow(QStringLiteral("known"), QStringLiteral("127.0.0.3"), 6, iso(kNow.addDays(-3)), true, true,
            iso(kNow.addDays(-1)));
        // putRow doesn't write the serial number or firmware, so they are added here to have
        // values the search could overwrite.
        r.db().update(QStringLiteral("saved_devices"),
            Json { { "serial_number", "SN9" }, { "firmware_version", "V1.0.0" } }, QStringLiteral("id = ?"),
            { Json("known") });

        // Model, mode and port all differ from what the row holds. Model and mode are expected to
        // be taken over, but the port must stay 10901 instead of becoming 10999.
        const auto saved = runTask(r.repo.saveDiscovered(
            QStringLiteral("127.0.0.3"), TargetModel::model1, name, NetworkMode::range, 10999, versionCode));
        QVERIFY(saved && saved->has_value());

        const SavedDevice stored = r.device(QStringLiteral("known"));
        QTEST(stored.name, "storedName");
        QTEST(stored.firmwareVersion.value_or(QString()), "storedVersion");
        // Being found on the network is not a connection, so neither the count nor the last
        // connection time may move.
        QCOMPARE(stored.connectionCount, 6);
        QCOMPARE(stored.lastConnected, kNow.addDays(-1));
        QVERIFY(stored.isFavorite);
        QVERIFY(stored.isDefault);
        QCOMPARE(stored.serialNumber, QStringLiteral("SN9"));
        QCOMPARE(stored.port, 10901);
        QCOMPARE(stored.model, TargetModel::model1);
        QCOMPARE(stored.mode, NetworkMode::range);
    }

    void aNewFoundTargetStartsUnconnected()
    {
        Repo r;
        // Model, mode and name are all withheld. The row is still created, with a fallback name
        // and no model, and unlike an identified target it starts with a count of 0.
        const auto saved = runTask(r.repo.saveDiscovered(
            QStringLiteral("127.0.0.4"), std::nullopt, QString(), std::nullopt, 10902, 251));
        const SavedDevice stored = r.device((*saved)->id);
        QCOMPARE(stored.name, QStringLiteral("Unknown Target"));
        QCOMPARE(stored.port, 10902);
        QCOMPARE(stored.connectionCount, 0);
        QVERIFY(!stored.lastConnected);
        QVERIFY(!stored.model);
        QCOMPARE(stored.firmwareVersion, QStringLiteral("V2.5.1"));
        QCOMPARE(stored.createdAt, kNow);
    }

    void marksFlipAndAMissingRowGivesFalse()
    {
        Repo r;
        r.putRow(QStringLiteral("a"), QStringLiteral("127.0.0.5"), 1, iso(kNow));

        // The result is the state after the flip, so two calls give true and then false.
        QCOMPARE(runTask(r.repo.toggleFavorite(QStringLiteral("a"))), std::optional<bool>(true));
        QCOMPARE(runTask(r.repo.toggleFavorite(QStringLiteral("a"))), std::optional<bool>(false));
        QCOMPARE(runTask(r.repo.toggleDefault(QStringLiteral("a"))), std::optional<bool>(true));
        // A missing row also gives false, the same answer as a mark just cleared; the row count
        // below shows that no row was created for it.
        QCOMPARE(runTask(r.repo.toggleFavorite(QStringLiteral("nope"))), std::optional<bool>(false));

        const SavedDevice stored = r.device(QStringLiteral("a"));
        QVERIFY(!stored.isFavorite);
        QVERIFY(stored.isDefault);
        QCOMPARE(r.rowCount(), 1);
    }

    void removeGivesWhetherARowWent()
    {
        Repo r;
        r.putRow(QStringLiteral("a"), QStringLiteral("127.0.0.5"), 1, iso(kNow));
        QCOMPARE(runTask(r.repo.remove(QStringLiteral("a"))), std::optional<bool>(true));
        // The second call finds no row and reports false rather than failing.
        QCOMPARE(runTask(r.repo.remove(QStringLiteral("a"))), std::optional<bool>(false));
    }

    void theDuplicateCleanUpKeepsTheBusiestNewestRowAndItsMarks()
    {
        Repo r;
        const QString ip = QStringLiteral("127.0.0.6");
        // Three rows share one address, with counts 2, 5 and 5. The tie at 5 goes to the later
        // creation time, so five-new stays. It has no marks of its own and must inherit favorite
        // from "two" and default from "five-old".
        r.putRow(QStringLiteral("two"), ip, 2, iso(kNow.addDays(-9)), true, false);
        r.putRow(QStringLiteral("five-old"), ip, 5, iso(kNow.addDays(-8)), false, true);
        r.putRow(QStringLiteral("five-new"), ip, 5, iso(kNow.addDays(-2)));
        // The single row at another address must survive, which leaves two rows in total.
        r.putRow(QStringLiteral("alone"), QStringLiteral("127.0.0.7"), 1, iso(kNow));
        tarvex::test::LogCapture log;

        QCOMPARE(runTask(r.repo.mergeDuplicates()), std::optional<int>(2));

        QCOMPARE(r.rowCount(), 2);
        const SavedDevice kept = r.device(QStringLiteral("five-new"));
        // The counts are not summed: the kept row stays at 5, not 12.
        QCOMPARE(kept.connectionCount, 5);
        QVERIFY(kept.isFavorite);
        QVERIFY(kept.isDefault);
        QVERIFY(!runTask(r.repo.findById(QStringLiteral("two")))->has_value());
        QVERIFY(log.contains(
            QStringLiteral("[SavedDeviceRepo] Removed duplicate device: 127.0.0.6 (id: five-old)")));
        QVERIFY(log.contains(QStringLiteral("[SavedDeviceRepo] Cleaned up 2 duplicate devices")));

        // A second run has nothing left to merge, so the clean-up can be repeated without further
        // loss.
        QCOMPARE(runTask(r.repo.mergeDuplicates()), std::optional<int>(0));
        QVERIFY(log.contains(QStringLiteral("[SavedDeviceRepo] No duplicates found")));
    }

    void recentDevicesAreThoseOfTheLastSevenDays()
    {
        Repo r;
        // One second before the seven-day limit; the next row lies one second after it. Together
        // they pin the cutoff to the clock the test supplies.
        r.putRow(QStringLiteral("edge-out"), QStringLiteral("127.0.1.1"), 1, iso(kNow), false, false,
            iso(kNow.addDays(-7).addSecs(-1)));
        r.putRow(QStringLiteral("edge-in"), QStringLiteral("127.0.1.2"), 1, iso(kNow), false, false,
            iso(kNow.addDays(-7).addSecs(1)));
        // Eleven rows, last connected 1 to 11 minutes ago, so r0 is the newest. One more than the
        // limit of 10 shows that the list is cut.
        for (int i = 0; i < 11; ++i) {
            r.putRow(QStringLiteral("r%1").arg(i), QStringLiteral("127.0.2.%1").arg(i), 1, iso(kNow), false,
                false, iso(kNow.addSecs(-60 * (i + 1))));
        }

        const QList<SavedDevice> recent = *runTask(r.repo.getRecent());

        QCOMPARE(recent.size(), 10);
        QCOMPARE(recent.first().id, QStringLiteral("r0"));
        for (const SavedDevice& device : recent) {
            QVERIFY(device.id != QLatin1String("edge-out"));
        }
        // With the r rows in place, the limit alone would hide both edge rows. Removing them
        // leaves the cutoff as the reason why edge-out is missing.
        r.db().remove(QStringLiteral("saved_devices"), QStringLiteral("id LIKE ?"), { Json("r%") });
        const QList<SavedDevice> edges = *runTask(r.repo.getRecent());
        QCOMPARE(edges.size(), 1);
        QCOMPARE(edges.first().id, QStringLiteral("edge-in"));
    }

    void allDevicesListConnectedOnesFirstThenNamesInOrder()
    {
        Repo r;
        // Inserted in reverse order of name, so insertion order can't pass for sorting. The same
        // holds for "old" and "new", where the later connection comes first.
        r.putRow(QStringLiteral("b"), QStringLiteral("127.0.3.1"), 0, iso(kNow));
        r.putRow(QStringLiteral("a"), QStringLiteral("127.0.3.2"), 0, iso(kNow));
        r.putRow(QStringLiteral("old"), QStringLiteral("127.0.3.3"), 1, iso(kNow), false, false,
            iso(kNow.addDays(-2)));
        r.putRow(QStringLiteral("new"), QStringLiteral("127.0.3.4"), 1, iso(kNow), false, false,
            iso(kNow.addDays(-1)));

        QStringList order;
        const QList<SavedDevice> all = *runTask(r.repo.getAll());
        for (const SavedDevice& device : all) {
            order.append(device.id);
        }
        QCOMPARE(order, QStringList({ "new", "old", "a", "b" }));
    }

    void anUnreadableCreationTimeEmptiesTheList()
    {
        Repo r;
        r.putRow(QStringLiteral("good"), QStringLiteral("127.0.4.1"), 0, iso(kNow));
        // One row with an unreadable creation time is enough to empty the whole list, the good row
        // included. The task still completes; the cause shows in the log.
        r.putRow(QStringLiteral("bad"), QStringLiteral("127.0.4.2"), 0, QStringLiteral("yesterday-ish"));
        tarvex::test::LogCapture log;

        QCOMPARE(runTask(r.repo.getAll())->size(), 0);
        QVERIFY(log.contains(QStringLiteral("[SavedDeviceRepo] Error loading devices: ")));
    }

    void rowsReadTheirDefaults()
    {
        Repo r;
        // Plain SQL is used because putRow fills the port and a whole count. Here the port is left
        // out, the count is NULL, and the model and last connection hold text that can't be read.
        r.db().execute(
            QStringLiteral("INSERT INTO saved_devices (id, name, ip_address, created_at, model, "
                           "last_network_mode, last_connected, connection_count) "
                           "VALUES ('x', 'X', '127.0.5.1', '2026-03-01T14:05:09.123456', 'model9', "
                           "'lan', 'never', NULL)"));
        const SavedDevice stored = r.device(QStringLiteral("x"));
        QCOMPARE(stored.port, 10901);
        QVERIFY(!stored.model);
        QCOMPARE(stored.mode, NetworkMode::lan);
        // Unlike a bad creation time, an unreadable last connection just reads as none and the row
        // stays usable.
        QVERIFY(!stored.lastConnected);
        QCOMPARE(stored.connectionCount, 0);
        // The six-digit fraction .123456 is cut to 123 milliseconds.
        QCOMPARE(stored.createdAt, QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9, 123)));
        // A missing model is printed as legacy, although the field itself stays empty.
        QCOMPARE(stored.toString(),
            QStringLiteral("SavedDevice(id: x, name: X, ip: 127.0.5.1, model: legacy, mode: LAN)"));
    }

    void savedEndpointsListTheDefaultFirstAndEachAddressOnce()
    {
        Repo r;
        // "fav" was connected more recently than "both", so the order expected below can come only
        // from the default mark. "both" carries two marks and must still appear once.
        r.putRow(QStringLiteral("fav"), QStringLiteral("127.0.6.1"), 1, iso(kNow), true, false,
            iso(kNow.addDays(-1)));
        r.putRow(QStringLiteral("both"), QStringLiteral("127.0.6.2"), 1, iso(kNow), true, true,
            iso(kNow.addDays(-3)));

        const QList<SavedEndpoint> endpoints = *runTask(r.repo.savedEndpoints());

        QCOMPARE(endpoints,
            QList<SavedEndpoint>({ { QStringLiteral("127.0.6.2"), 10901, QStringLiteral("T-both") },
                { QStringLiteral("127.0.6.1"), 10901, QStringLiteral("T-fav") } }));
    }

    void theDeviceManagerListsOnlyLiveDevices()
    {
        Repo r;
        r.putRow(QStringLiteral("fav-live"), QStringLiteral("127.0.7.1"), 1, iso(kNow), true);
        r.putRow(QStringLiteral("fav-gone"), QStringLiteral("127.0.7.2"), 1, iso(kNow), true);
        r.putRow(QStringLiteral("recent"), QStringLiteral("127.0.7.3"), 1, iso(kNow), false, false,
            iso(kNow.addDays(-1)));
        r.putRow(QStringLiteral("other"), QStringLiteral("127.0.7.4"), 0, iso(kNow));

        // The live addresses end in .1 and .4; the one ending in .3 is passed separately and keeps
        // "recent" in the lists. The favorite at .2 is in neither argument and drops out.
        const auto lists = *runTask(r.repo.deviceManagerLists(
            { QStringLiteral("127.0.7.1"), QStringLiteral("127.0.7.4") }, QStringLiteral("127.0.7.3")));
        QVERIFY(lists.has_value());
        QCOMPARE(lists->favorites.size(), 1);
        QCOMPARE(lists->favorites.first().id, QStringLiteral("fav-live"));
        QCOMPARE(lists->recent.size(), 1);
        QCOMPARE(lists->others.size(), 1);
        QCOMPARE(lists->others.first().id, QStringLiteral("other"));

        const auto info = *runTask(r.repo.scanDialogInfo());
        // The scan dialog's map covers all four rows, live or not. No row here has the default
        // mark, so the list of default addresses is empty.
        QCOMPARE(info->byAddress.size(), 4);
        QVERIFY(info->defaultAddresses.isEmpty());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SavedDeviceRepo)
#include "tst_saved_device_repo.moc"
