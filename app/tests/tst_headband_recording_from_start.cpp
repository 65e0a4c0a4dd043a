/*
 * Runs one solo practice of ten shots against the simulated band, with a lost link in the middle,
 * and then reads back what was stored. The waits poll the database as well as the band, so a step
 * begins only when the rows of the one before it are there. The order counts: five windows are
 * stored before the link drops, ten before the disconnect, and both pairings are closed before the
 * totals are checked.
 */
#include "biometrics/band/velorin_band_service.h"
#include "shell/application_services.h"
#include "shell/service_locator.h"
#include "headband_from_start.h"
#include "platform/ble/simulated_band.h"
#include "solo_trainer_app.h"
#include "storage/database_helper.h"
#include "tests/support/sqlite_tool.h"

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_headband_recording_from_start
{

using namespace tarvex;
using tarvex::test::SoloTrainerApp;

// The headband recording of a solo session, from the start screen, checked in tarvex.db with sqlite3.
class tst_HeadbandRecordingFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after the test function even when a failed check returned from it early.
    void cleanup() { tarvex::test::endSoloTrainerApp(); }

    void aSoloSessionKeepsEverythingTheBandMeasured()
    {
        // The test does not set this variable itself; it must be in the environment of the run.
        QCOMPARE(qEnvironmentVariable("TARVEX_HEADBAND"), QStringLiteral("simulated"));
        SoloTrainerApp app;
        solo::HomeScreen* solo = app.startConnectedPractice();
        QVERIFY(solo);
        auto band = tarvex::test::registry().lookup<biometrics::VelorinBandService>();
        // The pointer form of the cast gives null for another kind of central, so the next check
        // reports it instead of an exception.
        auto* simulated = dynamic_cast<ble::SimulatedBandCentral*>(&band->central());
        QVERIFY(simulated);
        QVERIFY(tarvex::test::headband::connectFromSoloScreen(app.shown(), *solo, *band));
        const QString db = tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->databasePath();
        // Replies are plain text, with columns joined by '|' and rows by line breaks, hence
        // expected values such as "2|2".
        auto sql = [&db](const QString& query) { return tarvex::test::sqliteRead(db, query); };

        // Five shots, a link drop with the band's own reconnect, five more.
        for (int shot = 0; shot < 5; ++shot) {
            app.target.sendShot(0.5 * shot, 1.0, Json { { "score", 10 }, { "decimalScore", 10.2 } });
            QTest::qWait(300);
        }
        // Each window completes five seconds after its shot and is stored a second later.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return sql(QStringLiteral("SELECT COUNT(*) FROM biometric_shot_windows")) == QLatin1String("5"); }, 15000));
        simulated->dropLink();
        // The loss has to be seen first, or the wait for the reconnect could pass at once on the
        // old link.
        QVERIFY(tarvex::test::waitUntil([&] { return !band->isBandConnected(); }, 3000));
        simulated->options().inRange = true;
        QVERIFY(tarvex::test::waitUntil([&] { return band->isBandConnected(); }, 10000));
        for (int shot = 5; shot < 10; ++shot) {
            app.target.sendShot(0.5 * shot, 1.0, Json { { "score", 10 }, { "decimalScore", 10.2 } });
            QTest::qWait(300);
        }
        // The count includes the first five windows. Disconnecting only after this wait keeps the
        // band linked until the last window is stored.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return sql(QStringLiteral("SELECT COUNT(*) FROM biometric_shot_windows")) == QLatin1String("10"); }, 15000));
        QVERIFY(tarvex::test::headband::pickMenuEntry(*solo, QStringLiteral("headbandMenuDisconnect")));
        QVERIFY(tarvex::test::waitUntil([&] { return !band->isBandConnected(); }, 5000));
        // COUNT(unpairedAt) skips nulls, so it counts closed pairings only: one from the drop, one
        // from the disconnect.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return sql(QStringLiteral("SELECT COUNT(unpairedAt) FROM biometric_pairings")) == QLatin1String("2"); }, 5000));

        // DISTINCT gives a row for each session, so a line break in the reply would mean the
        // reconnect had split the samples over two sessions.
        const QString recording = sql(QStringLiteral("SELECT DISTINCT sessionId FROM biometric_samples"));
        QVERIFY2(recording.startsWith(QLatin1String("ctrl_solo_")) && !recording.contains(QLatin1Char('\n')), qPrintable(recording));
        QCOMPARE(sql(QStringLiteral("SELECT DISTINCT lane, playerId FROM biometric_samples")), QStringLiteral("0|builtin-guest"));
        // An empty or non-numeric reply converts to 0 and fails here too.
        QVERIFY(sql(QStringLiteral("SELECT COUNT(*) FROM biometric_samples")).toInt() >= 10);
        // Stored indexes start at 1 and run on across the link loss: the loop's shot 5, the first
        // after the reconnect, is 6.
        QCOMPARE(sql(QStringLiteral("SELECT group_concat(shotIndex) FROM (SELECT shotIndex FROM biometric_shot_windows ORDER BY id)")),
            QStringLiteral("1,2,3,4,5,6,7,8,9,10"));
        QVERIFY(sql(QStringLiteral("SELECT COUNT(*) FROM focus_samples WHERE series_id IS NOT NULL")).toInt() > 20);
        QVERIFY(sql(QStringLiteral("SELECT COUNT(*) FROM rpeaks")).toInt() > 0);
        QVERIFY(sql(QStringLiteral("SELECT COUNT(*) FROM emg_samples")).toInt() > 0);
        // Counts windows whose text does not end in a point and three digits: "0.250" fits, "0.25"
        // would be counted.
        QCOMPARE(sql(QStringLiteral("SELECT COUNT(*) FROM shot_ecg_window WHERE samples NOT GLOB '*.[0-9][0-9][0-9]'")),
            QStringLiteral("0"));
        // The band linked when the recording started, then the one after the band's own reconnect.
        QCOMPARE(sql(QStringLiteral("SELECT COUNT(*), COUNT(unpairedAt) FROM biometric_pairings")), QStringLiteral("2|2"));
        // The saved shots carry the band's focus.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return sql(QStringLiteral("SELECT COUNT(*) FROM shots WHERE focus_level IS NOT NULL")).toInt() == 10; }, 10000));
    }
};

TARVEX_TEST_MAIN(tst_HeadbandRecordingFromStart)
} // namespace tst_headband_recording_from_start
#include "tst_headband_recording_from_start.moc"
