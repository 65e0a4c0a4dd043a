/*
 * Runs the battery reader against a folder laid out like the Linux power_supply class, with one
 * subfolder per supply and one text file per attribute. writeAttribute() creates or rewrites these
 * files under a home that init() makes anew for each test and cleanup() removes. Levels and states
 * are read directly after a write, while change signals need the event loop to run.
 */
#include "shell/sysfs_battery_service.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::shell;

class tst_SysfsBatteryService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void noBatteryReadsUnknown();
    void readsTheSystemBattery();
    void statusTexts_data();
    void statusTexts();
    void reportsStateChangesWhileWatched();

private:
    // Usable between init() and cleanup() only, since m_home is null outside them.
    QString root() const { return m_home->filePath(QStringLiteral("power_supply")); }
    void writeAttribute(const QString& supply, const QString& name, const QByteArray& value);

    // Held by pointer so that each test and each data row gets its own folder; supplies written by
    // one would otherwise be found by the next.
    std::unique_ptr<tarvex::test::TestHome> m_home;
};

void tst_SysfsBatteryService::init()
{
    m_home = std::make_unique<tarvex::test::TestHome>();
    QVERIFY(QDir().mkpath(root()));
}

void tst_SysfsBatteryService::cleanup()
{
    m_home.reset();
}

// Creates the supply's folder on first use; mkpath() also succeeds if it is already there.
// Truncating matters when a shorter value replaces a longer one, as with "Full" after "Charging".
// The newline copies what the kernel puts after such values, so the reader has to cope with it.
// The file is closed on return, so the next read sees the new value.
void tst_SysfsBatteryService::writeAttribute(
    const QString& supply, const QString& name, const QByteArray& value)
{
    QDir().mkpath(root() + QLatin1Char('/') + supply);
    QFile file(root() + QLatin1Char('/') + supply + QLatin1Char('/') + name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(value + '\n');
}

void tst_SysfsBatteryService::noBatteryReadsUnknown()
{
    // A mains supply that is online must not be taken for a battery.
    writeAttribute(QStringLiteral("AC"), QStringLiteral("type"), "Mains");
    writeAttribute(QStringLiteral("AC"), QStringLiteral("online"), "1");
    SysfsBatteryService battery(root());
    QCOMPARE(battery.batteryLevel(), std::nullopt);
    QCOMPARE(battery.batteryState(), BatteryState::unknown);

    // A folder that does not exist gives the same answers as one without a battery, and no error.
    SysfsBatteryService missingFolder(m_home->filePath(QStringLiteral("nowhere")));
    QCOMPARE(missingFolder.batteryLevel(), std::nullopt);
    QCOMPARE(missingFolder.batteryState(), BatteryState::unknown);
}

void tst_SysfsBatteryService::readsTheSystemBattery()
{
    // A wireless mouse sorts first but is a device battery, not the machine's.
    writeAttribute(QStringLiteral("AAA_mouse"), QStringLiteral("type"), "Battery");
    // The scope is what rules the mouse out. Taking the first supply of type Battery would report
    // 12 instead of 57.
    writeAttribute(QStringLiteral("AAA_mouse"), QStringLiteral("scope"), "Device");
    writeAttribute(QStringLiteral("AAA_mouse"), QStringLiteral("capacity"), "12");
    writeAttribute(QStringLiteral("AC"), QStringLiteral("type"), "Mains");
    writeAttribute(QStringLiteral("BAT0"), QStringLiteral("type"), "Battery");
    writeAttribute(QStringLiteral("BAT0"), QStringLiteral("capacity"), "57");
    writeAttribute(QStringLiteral("BAT0"), QStringLiteral("status"), "Discharging");
    SysfsBatteryService battery(root());
    QCOMPARE(battery.batteryLevel(), std::optional<int>(57));
    QCOMPARE(battery.batteryState(), BatteryState::discharging);

    // The same object must see the new content, so the level cannot be a value kept from the
    // earlier read. Text that is not a number gives no level, not 0.
    writeAttribute(QStringLiteral("BAT0"), QStringLiteral("capacity"), "n/a");
    QCOMPARE(battery.batteryLevel(), std::nullopt);
}

void tst_SysfsBatteryService::statusTexts_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<BatteryState>("state");
    QTest::newRow("full") << QStringLiteral("Full") << BatteryState::full;
    QTest::newRow("charging") << QStringLiteral("Charging") << BatteryState::charging;
    QTest::newRow("not charging") << QStringLiteral("Not charging") << BatteryState::connectedNotCharging;
    QTest::newRow("discharging") << QStringLiteral("Discharging") << BatteryState::discharging;
    QTest::newRow("unknown") << QStringLiteral("Unknown") << BatteryState::unknown;
    // Text outside the known set falls back to the same state as the kernel's own "Unknown".
    QTest::newRow("anything else") << QStringLiteral("Weird") << BatteryState::unknown;
}

void tst_SysfsBatteryService::statusTexts()
{
    QFETCH(QString, status);
    QFETCH(BatteryState, state);
    QCOMPARE(SysfsBatteryService::stateFromStatus(status), state);
}

void tst_SysfsBatteryService::reportsStateChangesWhileWatched()
{
    writeAttribute(QStringLiteral("BAT1"), QStringLiteral("type"), "Battery");
    // The state before the watch begins. The first signal recorded below has to be charging, so
    // this one must not be reported as a change.
    writeAttribute(QStringLiteral("BAT1"), QStringLiteral("status"), "Discharging");
    SysfsBatteryService battery(root(), 10);
    // The spy is connected before the watch starts, so it cannot miss an early signal.
    QSignalSpy changes(&battery, &BatteryService::batteryStateChanged);

    battery.acquireStateWatch();
    writeAttribute(QStringLiteral("BAT1"), QStringLiteral("status"), "Charging");
    QVERIFY(tarvex::test::waitForSignals(changes, 1));
    QCOMPARE(changes.at(0).at(0).value<BatteryState>(), BatteryState::charging);

    battery.releaseStateWatch();
    writeAttribute(QStringLiteral("BAT1"), QStringLiteral("status"), "Full");
    // The loop keeps running after the release, which gives an unwanted signal time to arrive. The
    // count must stay at 1 although the status went from Charging to Full.
    tarvex::test::spinFor(100);
    QCOMPARE(changes.size(), 1);
}

TARVEX_TEST_GUILESS_MAIN(tst_SysfsBatteryService)
#include "tst_sysfs_battery_service.moc"
