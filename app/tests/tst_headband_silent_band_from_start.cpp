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

namespace tst_headband_silent_band_from_start
{

using namespace tarvex;
using tarvex::test::RecordedBand;
using tarvex::test::SoloTrainerApp;

namespace
{

QString sqlOf(const QString& query)
{
    return tarvex::test::sqliteRead(tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->databasePath(), query);
}

} // namespace

// A band that keeps its link and falls silent during a practice on the solo screen, from the start screen.
class tst_HeadbandSilentBandFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { tarvex::test::endSoloTrainerApp(); }

    void aLinkedBandThatFallsSilentIsNoLongerShownStreaming()
    {
        // Five seconds of records; after them the band keeps its link and sends nothing.
        RecordedBand recording;
        recording.addSeconds(5);
        QVERIFY(recording.install());
        SoloTrainerApp app;
        solo::HomeScreen* solo = app.startConnectedPractice();
        QVERIFY(solo);
        auto band = tarvex::test::registry().lookup<biometrics::VelorinBandService>();
        auto& simulated = dynamic_cast<ble::SimulatedBandCentral&>(band->central());
        tarvex::test::LogCapture log;
        QVERIFY(tarvex::test::headband::connectFromSoloScreen(app.shown(), *solo, *band));
        QVERIFY(tarvex::test::waitUntil([&] { return band->currentSessionId.has_value(); }));
        const std::optional<QString> session = band->currentSessionId;

        QVERIFY(tarvex::test::waitUntil([&] { return simulated.notificationsSent() == 250; }, 10000));
        QElapsedTimer sinceLastRecord;
        sinceLastRecord.start();
        QVERIFY(simulated.linked());
        QVERIFY(tarvex::test::waitUntil([&] { return !band->isBandConnected(); }, 8000));
        // A few seconds, not at the first quiet moment.
        QVERIFY2(sinceLastRecord.elapsed() >= 2500, qPrintable(QString::number(sinceLastRecord.elapsed())));
        QVERIFY(log.contains(QStringLiteral("Velorin: No samples for 3 s, the link counts as lost")));
        // The headband control shows the band reconnecting, not its frozen focus.
        const auto statusText = [&] {
            QWidget* control = solo->findChild<QWidget*>(QStringLiteral("headbandControl"));
            auto* status = control != nullptr ? control->findChild<biometrics::HoldButton*>() : nullptr;
            return status != nullptr && status->objectName() != QStringLiteral("headbandConnectedView") ? status->text()
                                                                                                     : QString();
        };
        QVERIFY2(tarvex::test::waitUntil([&] { return statusText().endsWith(QStringLiteral("RECONNECTING...")); }, 3000),
            qPrintable(statusText()));

        // The recording goes on under the same session and shows where the band went quiet: the pairing
        // is closed and no more samples of frozen values come.
        QCOMPARE(band->currentSessionId, session);
        QVERIFY(tarvex::test::waitUntil([&] {
            return sqlOf(QStringLiteral("SELECT COUNT(*), COUNT(unpairedAt) FROM biometric_pairings")) == QLatin1String("1|1");
        }, 5000));
        tarvex::test::spinFor(2500);
        const QString samples = sqlOf(QStringLiteral("SELECT COUNT(*) FROM biometric_samples"));
        QVERIFY(samples.toInt() > 0);
        tarvex::test::spinFor(2500);
        QCOMPARE(sqlOf(QStringLiteral("SELECT COUNT(*) FROM biometric_samples")), samples);

        // The reconnect links the band again, but a band that still sends nothing is not taken for
        // connected: no new pairing, no second loss, and the next attempt waits its turn.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return log.contains(QStringLiteral("Velorin: reconnect attempt 2 in 2s")); }, 30000));
        QVERIFY(log.contains(QStringLiteral("Velorin: Velrin-S01 linked but still sends no samples")));
        QCOMPARE(log.count(QStringLiteral("Velorin: No samples for 3 s, the link counts as lost")), 1);
        QCOMPARE(log.count(QStringLiteral("Velorin: Fully connected and receiving data")), 1);
        QVERIFY(statusText().endsWith(QStringLiteral("RECONNECTING...")));
        QCOMPARE(band->currentSessionId, session);
        tarvex::test::spinFor(500);
        QCOMPARE(sqlOf(QStringLiteral("SELECT COUNT(*), COUNT(unpairedAt) FROM biometric_pairings")), QStringLiteral("1|1"));
    }
};

TARVEX_TEST_MAIN(tst_HeadbandSilentBandFromStart)
} // namespace tst_headband_silent_band_from_start
#include "tst_headband_silent_band_from_start.moc"
