/*
 * Runs a home screen against the fixture's target and counts the setting lines that arrive there.
 * The stored settings must go out once, be repeated after a short wait and then periodically,
 * pause while the update gate is busy, and stop at disposal. The test flips the gate from outside
 * while the event loop runs.
 */
#include "solo/screen/tests/solo_test_fixture.h"

#include "shell/hardware_preferences.h"
#include "solo/screen/solo_hardware_sync.h"
#include "target/firmware_update_gate.h"
#include "tests/support/event_loop.h"

#include "tests/support/test_runner.h"
#include <QTest>

namespace tarvex::solo::test
{

using training::MatchMode;
using namespace std::chrono_literals;

namespace
{

class SwitchedGate : public target::FirmwareUpdateGate
{
public:
    // A plain public field, so the test can change the answer of isBusy() while the screen holds a
    // pointer to the gate.
    bool busy = false;
    bool isBusy() const override { return busy; }
    void handleResponse(const Json&) override { }
};

} // namespace

class tst_hardware_sync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theDcFormAHundredAndTheEcoGoOutAndAnUpdateHoldsThePeriod()
    {
        SoloFixture f;
        players::Player player = f.addPlayer(QStringLiteral("Ola Venn"), training::EventType::airPistol10m);
        shell::HardwarePreferences hardware;
        hardware.useBirchPaper = false;
        hardware.paperTime = 200;
        hardware.ledBrightness = 100;
        hardware.paperEco = 40;
        // The same column goes into the player given to the preset and into the stored row, so
        // both sources agree.
        player.hardwarePreferences = hardware.toColumn();
        Json columns = Json::object();
        columns["hardwarePreferences"] = player.hardwarePreferences;
        run(f.store->updatePlayerColumns(player.id, columns));

        // Declared before the screen, which receives its address, so the gate outlives the screen.
        SwitchedGate gate;
        HomeScreenServices services = f.services();
        services.connectionServices.firmwareUpdate = &gate;
        services.timings.hardwareSync.betweenSettings = 5ms;
        services.timings.hardwareSync.reconfirmOnce = 60ms;
        services.timings.hardwareSync.reconfirmEvery = 150ms;
        HomeScreenController screen(
            SoloFixture::preset(MatchMode::practice, false, player), std::nullopt, services);
        screen.initHomeScreen();
        // PAPER_ECO closes a pass. Its first arrival with one LED_BRIGHT line marks the first
        // pass, its second arrival the repeat.
        const QStringList first { "{\"LED_BRIGHT\":100}", "{\"PAPER_TIME\":200}", "{\"PAPER_ECO\":40}" };
        QVERIFY(tarvex::test::waitUntil([&] { return f.target->countReceived(first.last()) >= 1; }));
        QCOMPARE(f.target->countReceived(QStringLiteral("{\"LED_BRIGHT\":100}")), 1);
        QVERIFY(tarvex::test::waitUntil([&] { return f.target->countReceived(first.last()) >= 2; }));

        // While an update runs the period passes without a line.
        gate.busy = true;
        // Lets lines already on their way arrive before the count is taken. The 400 ms that follow
        // span more than two periods of 150 ms, so a repeat that was not held back would show.
        tarvex::test::spinFor(60);
        const int before = f.target->countReceived(QStringLiteral("{\"LED_BRIGHT\":100}"));
        tarvex::test::spinFor(400);
        QCOMPARE(f.target->countReceived(QStringLiteral("{\"LED_BRIGHT\":100}")), before);
        gate.busy = false;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.target->countReceived(QStringLiteral("{\"LED_BRIGHT\":100}")) == before + 1; }));
        screen.disposeHomeScreen();
        QVERIFY(!screen.hardwareSync().reconfirmationsRunning());
    }
};

} // namespace tarvex::solo::test

TARVEX_TEST_MAIN(tarvex::solo::test::tst_hardware_sync)
#include "tst_hardware_sync.moc"
