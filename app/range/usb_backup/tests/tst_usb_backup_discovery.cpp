/*
 * Checks how competition backups on mounted volumes are found and presented: parsing one
 * sync_meta.json, scanning volumes for folders that hold one, ordering the finds and wording their
 * age. Parsing, sorting and age run on values in memory, and only the scan writes files, below the
 * test home's volumes path. The tables pair each input with the expected outcome, including input
 * that must be turned down.
 */
#include "range/usb_backup/usb_backup_discovery.h"

#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace tarvex;
using namespace tarvex::range::usb_backup;

namespace
{

// Creates the folder with any missing parents. The file is closed when the function returns, so
// its text is on disk before the scan reads it.
void writeDiscoveryMeta(const QString& folder, const QByteArray& text)
{
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/sync_meta.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Each %1 is replaced by the same id: "a" with 1000 gives the id "a", the name "Cup a" and the
// time 1000.
QByteArray discoveryMeta(const QString& id, qint64 time)
{
    return QStringLiteral(
        "{\"competitionId\": \"%1\", \"competitionName\": \"Cup %1\", \"lastShotTimestamp\": %2}")
        .arg(id)
        .arg(time)
        .toUtf8();
}

} // namespace

class tst_UsbBackupDiscovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsSyncMeta_data();
    void readsSyncMeta();
    void findsBackupsAndSkipsBadFolders();
    void sortsNewestFirst();
    void formatsTheAge_data();
    void formatsTheAge();
};

// The name and shots columns count only in rows that are taken; in the others they are fillers.
// Absent keys are accepted and get defaults, whereas a key present with the wrong type turns down
// the whole text.
void tst_UsbBackupDiscovery::readsSyncMeta_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("shots");
    QTest::addRow("written by the backup") << QByteArray(
        "{\"competitionId\":\"c1\",\"competitionName\":\"Cup\",\"venue\":null,\"totalShots\":12,"
        "\"laneCount\":8,\"lastShotTimestamp\":1700000000000,\"sourceMachine\":\"pc\"}")
                                           << true << "Cup" << 12;
    QTest::addRow("missing keys") << QByteArray("{}") << true << "Unknown" << 0;
    QTest::addRow("fractional count is cut") << QByteArray("{\"totalShots\": 7.9}") << true << "Unknown" << 7;
    QTest::addRow("id of another type") << QByteArray("{\"competitionId\": 5}") << false << "" << 0;
    QTest::addRow("relay id of another type") << QByteArray("{\"activeRelayId\": []}") << false << "" << 0;
    QTest::addRow("count as text") << QByteArray("{\"totalShots\": \"12\"}") << false << "" << 0;
    QTest::addRow("time as fraction") << QByteArray("{\"lastShotTimestamp\": 1.5}") << false << "" << 0;
    QTest::addRow("not an object") << QByteArray("[1]") << false << "" << 0;
    QTest::addRow("truncated") << QByteArray("{\"competitionId\": \"c") << false << "" << 0;
    QTest::addRow("too large") << QByteArray(kSyncMetaMaxBytes + 1, ' ') << false << "" << 0;
    // The text starts with one member and the loop adds one fewer than the bound, so it holds
    // exactly the allowed number; with a bound of 4 it would add k1, k2 and k3. The closing brace
    // is left off so that the second row can add one more member.
    QByteArray members = "{\"competitionName\":\"Cup\"";
    for (int i = 1; i < kSyncMetaMaxMembers; ++i) {
        members += ",\"k" + QByteArray::number(i) + "\":0";
    }
    QTest::addRow("members at the bound") << members + "}" << true << "Cup" << 0;
    QTest::addRow("one member over the bound") << members + ",\"over\":0}" << false << "" << 0;
}

void tst_UsbBackupDiscovery::readsSyncMeta()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, taken);
    const auto backup = parseSyncMeta(text, QStringLiteral("/v/PEN/Tarvex/c1"));
    QCOMPARE(backup.has_value(), taken);
    if (backup) {
        QFETCH(QString, name);
        QFETCH(int, shots);
        QCOMPARE(backup->competitionName, name);
        QCOMPARE(backup->totalShots, shots);
        QCOMPARE(backup->folderPath, QStringLiteral("/v/PEN/Tarvex/c1"));
    }
}

// Only a and d count: b holds cut-off JSON, c has no meta file, e lies under a folder that isn't
// named Tarvex, and GONE is never created. None of these may stop the scan from reaching d.
void tst_UsbBackupDiscovery::findsBackupsAndSkipsBadFolders()
{
    test::TestHome home;
    const QString pen = home.volumesPath() + QStringLiteral("/PEN");
    writeDiscoveryMeta(pen + QStringLiteral("/Tarvex/a"), discoveryMeta(QStringLiteral("a"), 1000));
    writeDiscoveryMeta(pen + QStringLiteral("/Tarvex/b"), QByteArray("{\"competitionId\":"));
    QDir().mkpath(pen + QStringLiteral("/Tarvex/c"));
    writeDiscoveryMeta(pen + QStringLiteral("/Tarvex/d"), discoveryMeta(QStringLiteral("d"), 2000));
    writeDiscoveryMeta(
        home.volumesPath() + QStringLiteral("/OTHER/notTarvex/e"), discoveryMeta(QStringLiteral("e"), 3000));

    const QList<CompetitionBackup> found = findCompetitionBackups(
        { pen, home.volumesPath() + QStringLiteral("/OTHER"), home.volumesPath() + QStringLiteral("/GONE") });
    QCOMPARE(found.size(), 2);
    // The older a is expected before the newer d, so the scan's result is not newest first;
    // sortBackupsNewestFirst() does that separately.
    QCOMPARE(found.at(0).competitionId, QStringLiteral("a"));
    QCOMPARE(found.at(1).competitionId, QStringLiteral("d"));
    QCOMPARE(found.at(1).folderPath, pen + QStringLiteral("/Tarvex/d"));
}

void tst_UsbBackupDiscovery::sortsNewestFirst()
{
    QList<CompetitionBackup> backups(3);
    backups[0].competitionId = QStringLiteral("old");
    backups[0].lastSync = QDateTime(QDate(2020, 5, 1), QTime(8, 0));
    // This backup gets no lastSync and starts in the middle, so the sort has to move it behind
    // both dated ones.
    backups[1].competitionId = QStringLiteral("none");
    backups[2].competitionId = QStringLiteral("new");
    backups[2].lastSync = QDateTime(QDate(2024, 5, 1), QTime(8, 0));
    sortBackupsNewestFirst(backups);
    QStringList order;
    for (const auto& b : backups) {
        order << b.competitionId;
    }
    QCOMPARE(order, QStringList({ "new", "old", "none" }));
}

void tst_UsbBackupDiscovery::formatsTheAge_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::addRow("seconds") << 59 << "59s ago";
    QTest::addRow("minutes") << 60 << "1m ago";
    // This is 7530 seconds; the 30 left over after 2 h and 5 min are dropped. The rows above cover
    // the step from 59 seconds to the first full minute.
    QTest::addRow("hours") << 2 * 3600 + 5 * 60 + 30 << "2h 5m ago";
}

void tst_UsbBackupDiscovery::formatsTheAge()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    // The current time is passed in as a fixed value, so the expected text doesn't depend on when
    // the test runs.
    const QDateTime now(QDate(2024, 1, 1), QTime(12, 0));
    QCOMPARE(formatBackupAge(now.addSecs(-seconds), now), text);
    QCOMPARE(formatBackupAge(std::nullopt, now), QStringLiteral("Unknown"));
}

TARVEX_TEST_GUILESS_MAIN(tst_UsbBackupDiscovery)
#include "tst_usb_backup_discovery.moc"
