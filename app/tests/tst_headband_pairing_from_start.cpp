/*
 * Checks how a band link is stored when a solo recording is running: one pairing row that opens
 * with the recording and is closed by the shooter's disconnect. A prepared band recording is
 * installed first, then the application starts, connects the band and is watched only through SQL
 * on its database. The recording's id is taken from the stored samples and must reappear in the
 * pairing row, which ties the two tables together.
 */
#include "biometrics/band/velorin_band_service.h"
#include "shell/application_services.h"
#include "shell/service_locator.h"
#include "headband_from_start.h"
#include "platform/ble/simulated_band.h"
#include "recorded_band_from_start.h"
#include "solo_trainer_app.h"
#include "storage/database_helper.h"
#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"

#include <QElapsedTimer>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_headband_pairing_from_start
{

using namespace tarvex;
using tarvex::test::RecordedBand;
using tarvex::test::SoloTrainerApp;

namespace
{

// The path is asked from the registry on each call, so this works only while the application's
// services are registered. The result is plain text, with the columns of a row joined by a bar.
QString sqlOf(const QString& query)
{
    return tarvex::test::sqliteRead(tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->databasePath(), query);
}

} // namespace

// The band already linked when the solo screen's recording starts, from the start screen.
class tst_HeadbandPairingFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { tarvex::test::endSoloTrainerApp(); }

    void theBandLinkedWhenTheRecordingStartsIsRecordedAsItsPairing()
    {
        // The minute of band data has to be in place before the application is built, so this
        // order matters.
        RecordedBand recording;
        recording.addSeconds(60);
        QVERIFY(recording.install());
        SoloTrainerApp app;
        solo::HomeScreen* solo = app.startConnectedPractice();
        QVERIFY(solo);
        auto band = tarvex::test::registry().lookup<biometrics::VelorinBandService>();
        QVERIFY(tarvex::test::headband::connectFromSoloScreen(app.shown(), *solo, *band));
        // The reference form of dynamic_cast throws if the central is not the simulated one. The
        // name is kept for the expected pairing row.
        const QString name = dynamic_cast<ble::SimulatedBandCentral&>(band->central()).options().name;

        // The first samples and the pairing come with the same flush.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return sqlOf(QStringLiteral("SELECT COUNT(*) FROM biometric_samples")).toInt() > 0; }, 10000));
        // DISTINCT folds all samples into one id per session. If they belonged to two sessions,
        // the text would hold both ids and the comparison with the pairing row would fail.
        const QString recordingId = sqlOf(QStringLiteral("SELECT DISTINCT sessionId FROM biometric_samples"));
        QVERIFY2(recordingId.startsWith(QLatin1String("ctrl_solo_")), qPrintable(recordingId));
        // The last column is 1 because unpairedAt is still NULL, so the pairing is open. The row
        // reads as the recording's id, then 0, builtin-guest, the band's name and 1.
        QCOMPARE(sqlOf(QStringLiteral("SELECT sessionId, lane, playerId, deviceName, unpairedAt IS NULL FROM biometric_pairings")),
            recordingId + QStringLiteral("|0|builtin-guest|") + name + QStringLiteral("|1"));

        // The shooter's own disconnect closes it.
        QVERIFY(tarvex::test::headband::pickMenuEntry(*solo, QStringLiteral("headbandMenuDisconnect")));
        // COUNT of a column skips NULL, so the result goes from 0 to 1 when the open row gets its
        // end time.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return sqlOf(QStringLiteral("SELECT COUNT(unpairedAt) FROM biometric_pairings")) == QLatin1String("1"); }, 5000));
        // Counting all rows shows that the disconnect closed the existing pairing and did not add
        // a second one.
        QCOMPARE(sqlOf(QStringLiteral("SELECT COUNT(*) FROM biometric_pairings")), QStringLiteral("1"));
        // Equal times are accepted, as both may fall on the same clock value. A missing time would
        // make the comparison NULL and fail.
        QVERIFY(sqlOf(QStringLiteral("SELECT pairedAt <= unpairedAt FROM biometric_pairings")) == QLatin1String("1"));
    }
};

TARVEX_TEST_MAIN(tst_HeadbandPairingFromStart)
} // namespace tst_headband_pairing_from_start
#include "tst_headband_pairing_from_start.moc"
