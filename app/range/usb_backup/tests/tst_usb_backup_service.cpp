/*
 * Runs the USB backup service against plain folders that stand in for drives, and checks what it
 * writes there, what it reports and how it reacts when a drive comes, goes or fails. Most tests
 * make a home, a drive folder, a set of fake sources and a service over them, then choose the
 * drive before starting the competition on it. Changing the fake's fields during a test changes
 * what the service gets at its next call. Results are read back from the JSON files, the SQLite
 * table and captured log lines. Queued and polled work needs the event loop, so such checks wait
 * for a condition within a time limit.
 */
#include "range/usb_backup/usb_backup_discovery.h"
#include "range/usb_backup/usb_backup_service.h"

#include "tests/support/event_loop.h"
#include "tests/support/json_keys.h"
#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <stdexcept>

using namespace tarvex;
using namespace tarvex::range::usb_backup;
using namespace std::chrono_literals;

namespace
{

// The id also names the folder on the drive and ends the path in firebase_path.json, so a change
// here has to be made in the literal comp-usb-1 paths of the tests too.
competition::Competition usbTestCompetition()
{
    competition::Competition c;
    c.id = QStringLiteral("comp-usb-1");
    c.name = QStringLiteral("Spring Cup");
    c.venue = QStringLiteral("Hall B");
    return c;
}

// Gives a JSON null when the file cannot be opened and, as exceptions are turned off in the
// parser, a discarded value when the text is not JSON. Neither case throws here, so the caller has
// to check the content it gets.
Json readUsbJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    return Json::parse(file.readAll().toStdString(), nullptr, false);
}

// A drive folder inside the test's volumes folder.
QString makeUsbDrive(const test::TestHome& home, const QString& name, bool withServiceFolder)
{
    const QString drive = home.volumesPath() + QLatin1Char('/') + name;
    // mkpath makes missing parents too, so one call makes the drive and, when asked, its Tarvex
    // folder. That folder is what lets polling take up a drive unasked. The path returned is the
    // drive's root in both cases.
    QDir().mkpath(withServiceFolder ? drive + QStringLiteral("/Tarvex") : drive);
    return drive;
}

// The values follow the arguments so that rows can be told apart when read back: lane 3 gives
// assignment 43 and lane 12 gives 52, an even shot number is an inner ten, and a sighter has
// series 0 where a counted shot has series 1. Position and scores are the same in every row.
Json usbShotRow(int lane, int shot, bool sighter)
{
    return Json { { "assignmentId", 40 + lane }, { "isInnerTen", shot % 2 == 0 }, { "isSighter", sighter },
        { "lane", lane }, { "seriesNumber", sighter ? 0 : 1 }, { "decimalScore", 10.4 }, { "score", 10 },
        { "x", 1.5 }, { "y", -2.25 }, { "shotNumber", shot } };
}

// The functions made by sources() keep a pointer to this object, so it must stay where it is and
// outlive the service. The tests declare it before the service, which means it is destroyed after
// it.
struct UsbFakeSources {
    int internalShots = 0;
    // Goes up before a failure is thrown, so it counts the requests for the file, failed ones
    // included. The synced counter moves only when the service reports a state as exported; the
    // two together tell a file that was asked for from one that arrived.
    int exports = 0;
    int synced = 0;
    // While this is set, a request for the competition file fails with this text. The throw
    // happens inside the coroutine, so the service meets it when it awaits the task and not at the
    // call itself.
    std::optional<std::string> exportFailure;
    QByteArray file { "TXC-BYTES" };

    UsbBackupSources sources()
    {
        UsbBackupSources s;
        s.competitionFile = [this](competition::Competition) -> QCoro::Task<QByteArray> {
            ++exports;
            if (exportFailure) {
                throw std::runtime_error(*exportFailure);
            }
            co_return file;
        };
        s.countCompetitionShots = [this](QString) -> QCoro::Task<int> { co_return internalShots; };
        s.laneCount = [] { return 12; };
        s.publishingTarget = [] { return Json { { "databaseUrl", "" }, { "pushEnabled", true } }; };
        s.laneTargets = [] {
            // Three different cases for the connection map: lane 3 has an address but no name,
            // lane 5 has neither, and lane 12 has both.
            return QList<std::tuple<int, QString, QString>> { { 3, QStringLiteral("127.0.0.3"), QString() },
                { 5, QString(), QString() }, { 12, QStringLiteral("127.0.0.12"), QStringLiteral("T-12") } };
        };
        s.stateExported = [this] { ++synced; };
        return s;
    }
};

// The drive chosen, then the test competition mirrored on it.
bool backUpUsbTestCompetition(UsbBackupService& usb, const QString& drive)
{
    // The && stops at a refused drive, so the competition is not started without one. Each waitFor
    // runs the event loop until its task has ended, so a caller can look at the folder on the
    // drive straight after a true result.
    return QCoro::waitFor(usb.selectUsbDrive(drive))
        && QCoro::waitFor(usb.startCompetitionBackup(usbTestCompetition()));
}

UsbBackupIntervals fastUsbIntervals()
{
    // The two values in milliseconds let queued and polled work finish well inside the 1000 and
    // 2000 ms limits the tests wait for. The two of a minute are far longer than those limits, so
    // what they time does not get in between the steps of a test.
    return UsbBackupIntervals { 20ms, 400ms, 60s, 60s };
}

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data supplies the
// rows for the slot of the same name without that ending. The class has no fields, so no test
// depends on what another left behind.
class tst_UsbBackupService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enablingWritesTheCompetitionFolder();
    void selectingWithoutCompetitionIsReady();
    void attachBeforeDriveWaitsForTheDrive();
    void shotRowsReachTheDriveInOneTransaction();
    void aRestartedBackupCountsTheShotsAlreadyOnTheDrive();
    void removalAndReturnFollowTheCooldown();
    void failedExportShowsItsCutMessage();
    void onlyAnExportThatReachedTheDriveIsReported_data();
    void onlyAnExportThatReachedTheDriveIsReported();
    void integrityMismatchExportsAgain();
    void connectionMapListsAddressedLanes();
    void unwritableDriveIsRefused();
};

void tst_UsbBackupService::enablingWritesTheCompetitionFolder()
{
    test::TestHome home;
    // The drive starts without a Tarvex folder, so this test also covers the service making that
    // folder on a drive chosen by hand.
    const QString drive = makeUsbDrive(home, QStringLiteral("PEN"), false);
    UsbFakeSources fake;
    UsbBackupService usb(home.volumesPath(), fake.sources(), fastUsbIntervals());

    QVERIFY(backUpUsbTestCompetition(usb, drive));

    const QString folder = drive + QStringLiteral("/Tarvex/comp-usb-1");
    QCOMPARE(usb.competitionFolder(), std::optional<QString>(folder));
    QVERIFY(usb.isUsbBackupActive());
    QCOMPARE(usb.status(), UsbStatus::synced);
    // Holds only while the sync is recent enough to count as 0 seconds old, so slow steps must not
    // be put between the backup and this check.
    QCOMPARE(usb.usbStatusLine(), QStringLiteral("USB: ✓ synced 0s ago"));

    QFile metaFile(folder + QStringLiteral("/sync_meta.json"));
    QVERIFY(metaFile.open(QIODevice::ReadOnly));
    const QByteArray metaText = metaFile.readAll();
    // Looks at the raw text, because the parsed value no longer shows the layout: the line break
    // and two spaces before the key prove that the file is written indented.
    QVERIFY2(metaText.contains("\n  \"competitionId\": \"comp-usb-1\""), metaText.constData());
    const Json meta = Json::parse(metaText.toStdString());
    // The expected names are in the order they are written, not in alphabetical order, so a key
    // that moves fails here just as a missing or added one does.
    QCOMPARE(test::jsonKeys(meta),
        QStringList({ "competitionId", "competitionName", "venue", "activeRelayId", "activeRelayName",
            "activePhase", "totalShots", "laneCount", "lastShotTimestamp", "lastFullSync", "sourceMachine",
            "appVersion", "savedAt" }));
    // No relay has been started, yet its keys are in the file with null as their value; they are
    // not left out.
    QVERIFY(meta["activeRelayId"].is_null());
    QVERIFY(meta["activePhase"].is_null());
    QCOMPARE(meta["laneCount"].get<int>(), 12);
    QCOMPARE(meta["venue"].get<std::string>(), std::string("Hall B"));

    const Json firebase = readUsbJson(folder + QStringLiteral("/firebase_path.json"));
    // The source supplies only databaseUrl and pushEnabled. The service puts competitionPath
    // between them, made from the competition's id.
    QCOMPARE(test::jsonKeys(firebase), QStringList({ "databaseUrl", "competitionPath", "pushEnabled" }));
    QCOMPARE(firebase["competitionPath"].get<std::string>(), std::string("/competitions/comp-usb-1"));
    // Publishing on without an address is not publishing.
    QCOMPARE(firebase["pushEnabled"].get<bool>(), false);

    QFile state(folder + QStringLiteral("/competition_state.txc"));
    QVERIFY(state.open(QIODevice::ReadOnly));
    QCOMPARE(state.readAll(), QByteArray("TXC-BYTES"));

    // The database is read while the service still has it open. That also matters for the file
    // list at the end: in WAL mode SQLite keeps the -shm and -wal files while a connection is open
    // and normally removes them when the last one closes.
    const QString schema
        = test::sqliteRead(folder + QStringLiteral("/live_shots.db"), QStringLiteral(".schema usb_shots"));
    // SQLite stores the CREATE statement as it was written, so these checks depend on the exact
    // wording and spacing of the columns.
    QVERIFY2(schema.contains(QStringLiteral("timestamp INTEGER NOT NULL")), qPrintable(schema));
    QVERIFY2(
        schema.contains(QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT, laneNumber INTEGER NOT NULL, "
                                       "assignmentId TEXT, shotNumber INTEGER NOT NULL")),
        qPrintable(schema));
    // No temporary file is left beside the state files.
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
        QStringList({ "competition_state.txc", "firebase_path.json", "live_shots.db", "live_shots.db-shm",
            "live_shots.db-wal", "sync_meta.json" }));
}

void tst_UsbBackupService::selectingWithoutCompetitionIsReady()
{
    test::TestHome home;
    const QString drive = makeUsbDrive(home, QStringLiteral("BARE"), false);
    UsbFakeSources fake;
    UsbBackupService usb(home.volumesPath(), fake.sources(), fastUsbIntervals());
    // A drive without the service folder is never taken up by itself.
    usb.startDrivePolling();
    // A fixed wait, because there is no condition to wait for when nothing is meant to happen. It
    // gives the polling turns of the event loop in which it could wrongly take the drive.
    test::spinFor(60);
    QCOMPARE(usb.volumePath(), std::nullopt);

    // Choosing the drive by hand makes its Tarvex folder, but that folder stays empty until a
    // competition is started; hence ready and not synced.
    QVERIFY(QCoro::waitFor(usb.selectUsbDrive(drive)));
    QCOMPARE(usb.status(), UsbStatus::ready);
    QCOMPARE(usb.usbStatusLine(), QStringLiteral("USB: Ready"));
    QVERIFY(QFileInfo(drive + QStringLiteral("/Tarvex")).isDir());
    QCOMPARE(QDir(drive + QStringLiteral("/Tarvex")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList());
    QCOMPARE(usb.driveLabel(), QStringLiteral("BARE"));
}

void tst_UsbBackupService::attachBeforeDriveWaitsForTheDrive()
{
    test::TestHome home;
    UsbFakeSources fake;
    UsbBackupService usb(home.volumesPath(), fake.sources(), fastUsbIntervals());
    test::LogCapture log;
    // The start is refused without a drive, but the service remembers the competition: once
    // polling finds a drive below, the backup begins without a second call.
    QVERIFY(!QCoro::waitFor(usb.startCompetitionBackup(usbTestCompetition())));
    QVERIFY(log.contains(QStringLiteral("[UsbBackup] No USB drive available")));
    QVERIFY(!usb.isUsbBackupActive());

    const QString drive = makeUsbDrive(home, QStringLiteral("LATE"), true);
    QList<QString> notices;
    // Set before polling starts, so the notice of the connection cannot be missed.
    usb.setUsbEventCallback([&notices](bool, QString message) { notices << message; });
    usb.startDrivePolling();
    QVERIFY(test::waitUntil([&usb] { return usb.isUsbBackupActive(); }, 2000));
    QVERIFY(QFileInfo(drive + QStringLiteral("/Tarvex/comp-usb-1/live_shots.db")).isFile());
    QCOMPARE(notices, QList<QString>({ QStringLiteral("USB backup connected") }));
}

void tst_UsbBackupService::shotRowsReachTheDriveInOneTransaction()
{
    test::TestHome home;
    const QString drive = makeUsbDrive(home, QStringLiteral("PEN"), true);
    UsbFakeSources fake;
    UsbBackupService usb(home.volumesPath(), fake.sources(), fastUsbIntervals());
    QVERIFY(backUpUsbTestCompetition(usb, drive));

    usb.writeCompShot(usbShotRow(3, 1, true));
    for (int shot = 1; shot <= 4; ++shot) {
        usb.writeCompShot(usbShotRow(12, shot, false));
    }
    // Queued, not written on the shot's own path.
    QCOMPARE(usb.pendingShotRows(), 5);
    // The event loop has not run since the shots were handed over, so the queue cannot have been
    // emptied yet. One sighter and four counted shots make the five rows waiting.
    QCOMPARE(usb.shotsSynced(), 0);
    QVERIFY(test::waitUntil([&usb] { return usb.pendingShotRows() == 0; }, 1000));
    QCOMPARE(usb.shotsSynced(), 5);

    const QString db = drive + QStringLiteral("/Tarvex/comp-usb-1/live_shots.db");
    // Ordered by id, which is the order of writing. First comes the sighter of lane 3, with
    // assignment 43, series 0 and isSighter 1, then the first counted shot of lane 12, with
    // assignment 52, series 1 and isSighter 0. The whole score 10 reads back as 10.0, and
    // isVoided, which the row handed over does not carry, is 0.
    QCOMPARE(test::sqliteRead(db,
                 QStringLiteral(
                     "SELECT laneNumber, assignmentId, shotNumber, seriesNumber, x, y, score, decimalScore, "
                     "isInnerTen, isSighter, isVoided FROM usb_shots ORDER BY id LIMIT 2")),
        QStringLiteral("3|43|1|0|1.5|-2.25|10.0|10.4|0|1|0\n12|52|1|1|1.5|-2.25|10.0|10.4|0|0|0"));
    QCOMPARE(test::sqliteRead(db, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    // A restore offers the backup with the shots it holds.
    const QList<CompetitionBackup> found = findCompetitionBackups({ drive });
    QCOMPARE(found.size(), 1);
    // Sighters count towards this total: one sighter and four counted shots give 5.
    QCOMPARE(found.first().totalShots, 5);

    // After a stop nothing more is written.
    usb.stopUsbBackup();
    // A shot handed over after the stop is dropped at once and does not wait in the queue, so the
    // table keeps its five rows.
    usb.writeCompShot(usbShotRow(3, 2, false));
    QCOMPARE(usb.pendingShotRows(), 0);
    QCOMPARE(test::sqliteRead(db, QStringLiteral("SELECT COUNT(*) FROM usb_shots")), QStringLiteral("5"));
    QCOMPARE(usb.usbStatusLine(), QString());
}

void tst_UsbBackupService::aRestartedBackupCountsTheShotsAlreadyOnTheDrive()
{
    test::TestHome home;
    const QString drive = makeUsbDrive(home, QStringLiteral("PEN"), true);
    UsbFakeSources fake;
    {
        // This service lives only inside the block, so it is gone before the next one opens the
        // same folder. Waiting for its queue to empty first makes sure that all six rows are on
        // the drive by then.
        UsbBackupService before(home.volumesPath(), fake.sources(), fastUsbIntervals());
        QVERIFY(backUpUsbTestCompetition(before, drive));
        for (int shot = 1; shot <= 6; ++shot) {
            before.writeCompShot(usbShotRow(3, shot, false));
        }
        QVERIFY(test::waitUntil([&before] { return before.pendingShotRows() == 0; }, 1000));
    }

    // The controller started again: a new service takes the same competition up on the same drive.
    UsbBackupService after(home.volumesPath(), fake.sources(), fastUsbIntervals());
    QVERIFY(backUpUsbTestCompetition(after, drive));
    // The new service has not written a shot yet, so a total of 6 has to come from the rows left
    // on the drive.
    QCOMPARE(findCompetitionBackups({ drive }).first().totalShots, 6);
    after.writeCompShot(usbShotRow(5, 1, true));
    after.writeCompShot(usbShotRow(5, 1, false));
    QVERIFY(test::waitUntil([&after] { return after.pendingShotRows() == 0; }, 1000));
    // Counts the rows this service wrote itself, 2, while the table below holds 6 + 2 = 8. The
    // sighter and the counted shot share lane 5 and shot number 1 and are still kept as two rows.
    QCOMPARE(after.shotsSynced(), 2);

    const QString db = drive + QStringLiteral("/Tarvex/comp-usb-1/live_shots.db");
    QCOMPARE(test::sqliteRead(db, QStringLiteral("SELECT COUNT(*) FROM usb_shots")), QStringLiteral("8"));
    const QList<CompetitionBackup> found = findCompetitionBackups({ drive });
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().totalShots, 8);
    QCOMPARE(found.first().laneCount, 12);
}

void tst_UsbBackupService::removalAndReturnFollowTheCooldown()
{
    test::TestHome home;
    const QString drive = makeUsbDrive(home, QStringLiteral("PEN"), true);
    UsbFakeSources fake;
    UsbBackupService usb(home.volumesPath(), fake.sources(), fastUsbIntervals());
    QList<QPair<bool, QString>> notices;
    usb.setUsbEventCallback([&notices](bool connected, QString message) {
        notices.append({ connected, message });
    });
    // Choosing the drive by hand raises no notice. The list therefore holds one entry after the
    // removal and two after the return.
    QVERIFY(backUpUsbTestCompetition(usb, drive));
    usb.startDrivePolling();
    usb.writeCompShot(usbShotRow(3, 1, false));
    usb.writeCompShot(usbShotRow(3, 2, false));
    QVERIFY(test::waitUntil([&usb] { return usb.shotsSynced() == 2; }, 1000));

    test::LogCapture log;
    // Deleting the folder plays the part of pulling out the drive. No call tells the service about
    // it, so the test waits until it has found out.
    QVERIFY(QDir(drive).removeRecursively());
    QVERIFY(test::waitUntil([&usb] { return usb.status() == UsbStatus::error; }, 1000));
    QCOMPARE(usb.usbStatusLine(), QStringLiteral("USB: ⚠ disconnected"));
    QCOMPARE(notices.last(), qMakePair(false, QStringLiteral("USB backup disconnected")));
    QVERIFY(!usb.isUsbBackupActive());
    // A shot while the drive is away is not queued for later.
    usb.writeCompShot(usbShotRow(3, 3, false));
    QCOMPARE(usb.pendingShotRows(), 0);

    // Back inside the cool-down: ignored, every poll.
    makeUsbDrive(home, QStringLiteral("PEN"), true);
    // Two log lines mean that the returned drive was seen and refused at least twice. The checks
    // after it show that a refusal changes neither the status nor the list of notices.
    QVERIFY(test::waitUntil(
        [&log] { return log.count(QStringLiteral("Ignoring USB re-detect within 5s cooldown window")) >= 2; },
        1000));
    QCOMPARE(usb.status(), UsbStatus::error);
    QCOMPARE(notices.size(), 1);

    // After it: taken up again with a resync.
    QVERIFY(test::waitUntil([&usb] { return usb.isUsbBackupActive(); }, 2000));
    // Waited for separately, so that the test does not rely on the notice being out at the moment
    // the service turns active.
    QVERIFY(test::waitUntil([&notices] { return notices.size() == 2; }, 1000));
    // Two shots and not three: the one handed over while the drive was away was not taken, so it
    // is not in the count.
    QCOMPARE(notices.last(), qMakePair(true, QStringLiteral("USB reconnected — resyncing 2 shots")));
    QVERIFY(log.contains(QStringLiteral("[UsbBackup] Auto-resyncing after USB reinsert")));
    // The returned drive came back with an empty Tarvex folder, so this file can only be there
    // because the state was exported again.
    QVERIFY(test::waitUntil([&drive] {
        return QFileInfo(drive + QStringLiteral("/Tarvex/comp-usb-1/competition_state.txc")).isFile();
    }));
}

void tst_UsbBackupService::failedExportShowsItsCutMessage()
{
    test::TestHome home;
    const QString drive = makeUsbDrive(home, QStringLiteral("PEN"), true);
    UsbFakeSources fake;
    UsbBackupService usb(home.volumesPath(), fake.sources(), fastUsbIntervals());
    QVERIFY(backUpUsbTestCompetition(usb, drive));

    // Set after the backup has started, so the failure meets a working backup and not its first
    // export.
    fake.exportFailure
        = std::string("the competition could not be read because the database is locked by another process");
    test::LogCapture log;
    QCoro::waitFor(usb.exportCompetitionStateToUsb());
    QCOMPARE(usb.status(), UsbStatus::error);
    // The text is cut to its first 50 characters. The cut falls inside the word database, which is
    // why the status line below ends in data.
    QCOMPARE(usb.errorMessage()->size(), 50);
    QCOMPARE(
        usb.usbStatusLine(), QStringLiteral("USB: ⚠ the competition could not be read because the data"));
    QVERIFY(log.contains(QStringLiteral("[UsbBackup] .txc export failed: the competition")));
    // Not a removal: the folder stays set up.
    QVERIFY(usb.competitionFolder().has_value());
}

void tst_UsbBackupService::onlyAnExportThatReachedTheDriveIsReported_data()
{
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<int>("reported");
    // Each row gives a trouble to cause and the number of reports expected from a single export, 1
    // or 0.
    QTest::newRow("reaches the drive") << QString() << 1;
    QTest::newRow("the file cannot be built") << QStringLiteral("unreadable") << 0;
    QTest::newRow("the drive was pulled") << QStringLiteral("pulled") << 0;
}

// The operations log hears of each competition state that reached the drive, and of no other.
void tst_UsbBackupService::onlyAnExportThatReachedTheDriveIsReported()
{
    QFETCH(QString, trouble);
    QFETCH(int, reported);
    test::TestHome home;
    const QString drive = makeUsbDrive(home, QStringLiteral("PEN"), true);
    UsbFakeSources fake;
    UsbBackupService usb(home.volumesPath(), fake.sources(), fastUsbIntervals());
    QVERIFY(backUpUsbTestCompetition(usb, drive));
    // Starting the backup may have been reported already, so only the difference made by the one
    // export below is compared.
    const int before = fake.synced;
    if (trouble == QLatin1String("unreadable")) {
        fake.exportFailure = std::string("database is locked");
    } else if (trouble == QLatin1String("pulled")) {
        // Here the file can still be built but has no drive to go to. This row tells a report made
        // after the write from one made as soon as the file is built.
        QVERIFY(QDir(drive).removeRecursively());
    }
    // The task ends normally in the failing rows too: a failure shows in the status and does not
    // reach the caller as an exception.
    QCoro::waitFor(usb.exportCompetitionStateToUsb());
    QCOMPARE(fake.synced - before, reported);
    QCOMPARE(usb.status() == UsbStatus::synced, reported == 1);
}

void tst_UsbBackupService::integrityMismatchExportsAgain()
{
    test::TestHome home;
    const QString drive = makeUsbDrive(home, QStringLiteral("PEN"), true);
    UsbFakeSources fake;
    UsbBackupService usb(home.volumesPath(), fake.sources(), fastUsbIntervals());
    QVERIFY(backUpUsbTestCompetition(usb, drive));
    usb.writeCompShot(usbShotRow(3, 1, false));
    // Writes the queue out without waiting for its timer, so the table holds exactly one row when
    // the check counts it.
    usb.flushShotQueue();

    test::LogCapture log;
    // Equal counts, 1 on each side, must pass without an export. Further down, 3 shots inside
    // against 1 on the drive must cause exactly one.
    fake.internalShots = 1;
    const int before = fake.exports;
    QCoro::waitFor(usb.checkUsbIntegrity());
    QVERIFY(log.contains(QStringLiteral("[UsbBackup] Integrity OK: 1 shots on USB and internal")));
    QCOMPARE(fake.exports, before);

    fake.internalShots = 3;
    QCoro::waitFor(usb.checkUsbIntegrity());
    QVERIFY(log.contains(QStringLiteral("[UsbBackup] INTEGRITY MISMATCH: USB=1, internal=3")));
    // The export may still be under way when the check returns, so it is waited for.
    QVERIFY(test::waitUntil([&] { return fake.exports == before + 1; }, 1000));
}

void tst_UsbBackupService::connectionMapListsAddressedLanes()
{
    test::TestHome home;
    const QString drive = makeUsbDrive(home, QStringLiteral("PEN"), true);
    UsbFakeSources fake;
    UsbBackupService usb(home.volumesPath(), fake.sources(), fastUsbIntervals());
    QVERIFY(backUpUsbTestCompetition(usb, drive));
    test::LogCapture log;
    usb.laneDevicesToUsbState();
    usb.tvDisplaysToUsbState();
    const QString folder = drive + QStringLiteral("/Tarvex/comp-usb-1/");
    const Json map = readUsbJson(folder + QStringLiteral("connection_map.json"));
    QCOMPARE(test::jsonKeys(map), QStringList({ "lanes", "networkMode", "subnet" }));
    // Lane 5 has no address and is left out. The order is by lane number; sorted as text, 12 would
    // come before 3.
    QCOMPARE(test::jsonKeys(map["lanes"]), QStringList({ "3", "12" }));
    // Without a name of its own, a lane gets one made from its number filled up to three digits,
    // so 3 becomes LANE003. Lane 12 keeps the name from its source.
    QCOMPARE(map["lanes"]["3"]["name"].get<std::string>(), std::string("LANE003"));
    QCOMPARE(map["lanes"]["12"]["name"].get<std::string>(), std::string("T-12"));
    QCOMPARE(map["subnet"].get<std::string>(), std::string("127.0.0"));
    QVERIFY(log.contains(QStringLiteral("[UsbBackup] connection_map.json written: 2 lanes")));
    QVERIFY(log.contains(QStringLiteral("[UsbBackup] tv_config.json written: 0 TVs")));
    // Compares a new dump of the parsed file, so it checks the content and not the layout on the
    // drive. The file is written even with no TV to list.
    QCOMPARE(
        readUsbJson(folder + QStringLiteral("tv_config.json")).dump(), std::string("{\"tvDisplays\":[]}"));
}

void tst_UsbBackupService::unwritableDriveIsRefused()
{
    test::TestHome home;
    UsbFakeSources fake;
    UsbBackupService usb(home.volumesPath(), fake.sources(), fastUsbIntervals());
    test::LogCapture log;
    // Neither NOPE nor the folder below it has been made, so there is no drive at this path. After
    // the refusal no volume may be kept, which the check of volumePath shows.
    QVERIFY(!QCoro::waitFor(usb.selectUsbDrive(home.volumesPath() + QStringLiteral("/NOPE/deeper"))));
    QCOMPARE(usb.status(), UsbStatus::error);
    QCOMPARE(usb.usbStatusLine(), QStringLiteral("USB: ⚠ Cannot write to USB"));
    QCOMPARE(usb.volumePath(), std::nullopt);
    QVERIFY(log.contains(QStringLiteral("[UsbBackup] Drive selection failed: ")));
}

// The test class is declared in a .cpp file, so the output of moc has to be included here, after
// the declaration, or its slots would have no meta-object code.
TARVEX_TEST_GUILESS_MAIN(tst_UsbBackupService)
#include "tst_usb_backup_service.moc"
