/*
 * Runs the device manager's state against a real store and a real scan on loopback, and checks
 * which section a saved device lands in and what the user is told. A test saves its rows, then
 * makeLive() starts targets on some of the addresses and scans, then open() loads the lists. That
 * order matters because open() uses the scan that makeLive() creates. Each test has its own
 * Manager, so ids start again at d1.
 */
#include "loopback_scan.h"

#include "target/connection/device_manager_state.h"
#include "target/saved_device.h"
#include "target/tests/task_runner.h"
#include "tests/support/event_loop.h"

#include <QSignalSpy>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::target::test::LoopbackScan;
using tarvex::target::test::runTask;
using tarvex::test::waitUntil;

namespace
{

// Ids, not names: the scan renames the rows of the targets it finds.
QStringList idsOf(const QList<SavedDevice>& devices)
{
    QStringList ids;
    for (const SavedDevice& device : devices) {
        ids.append(device.id);
    }
    return ids;
}

// Saved devices written straight into the store, and live addresses from one scan.
struct Manager {
    // Saved devices sit on this test's own port: on the standard target port another test's target
    // on the same loopback address would answer the reachability check of a device that is gone.
    Manager() { net.probePort = tarvex::target::test::unusedLoopbackPort(); }

    // Targets added later listen on this net's probe port, set in the constructor, so a saved row
    // and the target at its address agree on the port.
    LoopbackScan net;
    QDateTime now = QDateTime::currentDateTime();
    int next = 0;

    SavedDevice save(
        const QString& ip, const QString& name, std::optional<qint64> daysAgo, bool favorite = false)
    {
        SavedDevice device;
        device.id = QStringLiteral("d%1").arg(++next);
        device.name = name;
        device.ip = ip;
        device.port = net.probePort;
        device.createdAt = now.addDays(-30);
        if (daysAgo) {
            // The extra seconds keep devices saved with the same daysAgo apart in time: at one
            // day, d1 is 86401 s old and d2 86402 s.
            device.lastConnected = now.addSecs(-*daysAgo * 86400 - next);
        }
        device.isFavorite = favorite;
        return *runTask(net.repo.insert(device));
    }

    // The scan finds a target on each of these loopback addresses.
    void makeLive(const QStringList& addresses)
    {
        for (const QString& address : addresses) {
            net.addTarget(address, QStringLiteral("T ") + address);
        }
        // The scan gets the port numbers as they stand now, so the targets must be added before it
        // is made.
        net.make();
        runTask(net.scan->startScan());
    }

    // Waits for loading to end, so that tests can read the sections at once. The state is built on
    // this Manager's scan and store and must not outlive it.
    std::unique_ptr<DeviceManagerState> open(DeviceManagerLink link = {})
    {
        auto state = std::make_unique<DeviceManagerState>(*net.scan, net.repo, link);
        state->open();
        waitUntil([&] { return !state->isLoading(); });
        return state;
    }
};

} // namespace

class tst_DeviceManagerState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // d2 and d5 have no target and appear nowhere. d1 was connected a day ago but shows only as a
    // favourite, d3 at 2 days is recent, and d4 at 8 days falls to discovered.
    void onlyLiveDevicesAreListedEachInOneSection()
    {
        Manager m;
        m.save(QStringLiteral("127.0.0.2"), QStringLiteral("Fav live"), 1, true);
        m.save(QStringLiteral("127.0.0.3"), QStringLiteral("Fav gone"), 1, true);
        m.save(QStringLiteral("127.0.0.4"), QStringLiteral("Recent live"), 2);
        m.save(QStringLiteral("127.0.0.5"), QStringLiteral("Old live"), 8);
        m.save(QStringLiteral("127.0.0.6"), QStringLiteral("Old gone"), 9);
        m.makeLive({ QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.4"), QStringLiteral("127.0.0.5") });

        auto state = m.open();

        QCOMPARE(idsOf(state->favorites()), QStringList({ "d1" }));
        QCOMPARE(idsOf(state->recent()), QStringList({ "d3" }));
        QCOMPARE(idsOf(state->discovered()), QStringList({ "d4" }));
        QVERIFY(!state->isEmpty());
    }

    void theConnectedTargetIsLiveWithoutAScan()
    {
        Manager m;
        const SavedDevice here = m.save(QStringLiteral("127.0.0.7"), QStringLiteral("Here"), 1);
        m.makeLive({});
        DeviceManagerLink link;
        link.connected = true;
        link.address = QStringLiteral("127.0.0.7");

        auto state = m.open(link);

        QCOMPARE(idsOf(state->recent()), QStringList({ "d1" }));
        QVERIFY(state->isConnectedHere(here));
        QVERIFY(state->isLive(here));
    }

    // The row is a favourite used a day ago, yet neither fact gets a device listed when nothing
    // answers at its address.
    void nothingLiveLeavesAllSectionsEmpty()
    {
        Manager m;
        m.save(QStringLiteral("127.0.0.8"), QStringLiteral("Gone"), 1, true);
        m.makeLive({});
        auto state = m.open();
        QVERIFY(state->isEmpty());
        QVERIFY(!state->isLoading());
    }

    void theDefaultToggleTellsTheUserAndMarksOnlyThatRow()
    {
        Manager m;
        const SavedDevice first = m.save(QStringLiteral("127.0.0.2"), QStringLiteral("First"), 1);
        const SavedDevice second = m.save(QStringLiteral("127.0.0.3"), QStringLiteral("Second"), 1);
        m.makeLive({ QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3") });
        auto state = m.open();
        QSignalSpy notices(state.get(), &DeviceManagerState::notice);

        QVERIFY(runTask(state->toggleDefault(first)));
        QVERIFY(runTask(state->toggleDefault(second)));

        QCOMPARE(notices.size(), 2);
        QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("First added to defaults"));
        const auto defaults = runTask(m.net.repo.getDefaultDevices());
        // A second default does not replace the first.
        QCOMPARE(defaults->size(), 2);

        // first is the copy from before the toggles, with isDefault still unset; the removal is
        // asked for with one that matches the stored row.
        SavedDevice marked = first;
        marked.isDefault = true;
        QVERIFY(runTask(state->toggleDefault(marked)));
        QCOMPARE(notices.last().at(0).toString(), QStringLiteral("First removed from defaults"));
        QCOMPARE(notices.last().at(1).value<NoticeKind>(), NoticeKind::removal);
    }

    void aFavouriteMovesToItsSectionAndADeletedDeviceLeaves()
    {
        Manager m;
        const SavedDevice device = m.save(QStringLiteral("127.0.0.2"), QStringLiteral("Lane 2"), 1);
        m.makeLive({ QStringLiteral("127.0.0.2") });
        auto state = m.open();
        QCOMPARE(idsOf(state->recent()), QStringList({ "d1" }));

        // The sections are up to date when the task ends, so they are read without a further wait.
        QVERIFY(runTask(state->toggleFavorite(device.id)));
        QCOMPARE(idsOf(state->favorites()), QStringList({ "d1" }));
        QVERIFY(state->recent().isEmpty());

        QVERIFY(runTask(state->remove(device.id)));
        QVERIFY(state->isEmpty());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_DeviceManagerState)
#include "tst_device_manager_state.moc"
