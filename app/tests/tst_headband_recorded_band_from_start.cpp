#include "biometrics/band/velorin_band_service.h"
#include "headband_from_start.h"
#include "platform/ble/simulated_band.h"
#include "recorded_band_from_start.h"
#include "solo/views/shot_table.h"
#include "solo_trainer_app.h"
#include "storage/database_helper.h"

#include <QElapsedTimer>

#include <cmath>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_headband_recorded_band_from_start
{

using namespace tarvex;
using tarvex::test::RecordedBand;
using tarvex::test::SoloTrainerApp;

namespace
{

QList<training::Shot> matchShots(solo::HomeScreen& solo)
{
    QList<training::Shot> shots;
    for (const training::Series& series : solo.controller().state.series) {
        shots += series.shots;
    }
    return shots;
}

} // namespace

// A practice on the solo screen with the simulated band replaying a recording this test wrote, from
// the start screen.
class tst_HeadbandRecordedBandFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // The database stays open for the process: each case starts from no sessions and no recordings.
        if (tarvex::test::registry().isRegistered<storage::DatabaseHelper>()) {
            storage::Database& db = *QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
            for (const char* table : { "shots", "sighting_shots", "series", "session_metadata", "sessions", "biometric_samples",
                     "biometric_pairings", "biometric_shot_windows", "focus_samples" }) {
                db.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
            }
        }
        tarvex::test::endSoloTrainerApp();
    }

    void theShotTableShowsTheFocusOfEachShot()
    {
        RecordedBand recording;
        recording.addSeconds(60);
        QVERIFY(recording.install());
        SoloTrainerApp app;
        solo::HomeScreen* solo = app.startConnectedPractice();
        QVERIFY(solo);
        auto band = tarvex::test::registry().lookup<biometrics::VelorinBandService>();
        QCOMPARE(dynamic_cast<ble::SimulatedBandCentral&>(band->central()).options().recordingFile, recording.path);
        QVERIFY(tarvex::test::headband::connectFromSoloScreen(app.shown(), *solo, *band));
        QVERIFY(tarvex::test::waitUntil([&] { return band->focus.value() > 1.0; }, 5000));

        for (int shot = 0; shot < 4; ++shot) {
            app.target.sendShot(0.5 * shot, 1.0, Json { { "score", 10 }, { "decimalScore", 10.2 } });
            QVERIFY(tarvex::test::waitUntil([&] { return matchShots(*solo).size() == shot + 1; }));
            QTest::qWait(400);
        }
        const QList<training::Shot> shots = matchShots(*solo);
        double sum = 0.0;
        QStringList expected;
        for (const training::Shot& shot : shots) {
            QVERIFY(shot.focusLevel.has_value());
            sum += *shot.focusLevel;
            expected << QString::number(std::lround(*shot.focusLevel));
        }
        const QString average = QString::number(std::lround(sum / double(shots.size()))) + QLatin1Char('%');

        const auto columnOf = [](solo::ShotTable* table) {
            QStringList column;
            for (int row = 0; row < table->rowCount(); ++row) {
                column << table->rowTexts(row).last();
            }
            return column;
        };
        solo::ShotTable* table = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            table = solo->findChild<solo::ShotTable*>();
            return table != nullptr && table->isVisible() && table->rowCount() == 4;
        }));
        QCOMPARE(table->columnHeaders().last(), QStringLiteral("Fo"));
        QCOMPARE(columnOf(table), expected);
        QCOMPARE(table->summaryValue(QStringLiteral("Avg Focus")), average);

        // Unlinked, the shots still carry their focus, and the table still shows it.
        QVERIFY(tarvex::test::headband::pickMenuEntry(*solo, QStringLiteral("headbandMenuDisconnect")));
        QVERIFY(tarvex::test::waitUntil([&] { return !band->isBandConnected(); }, 5000));
        app.target.sendShot(2.0, 2.0, Json { { "score", 9 }, { "decimalScore", 9.8 } });
        QVERIFY(tarvex::test::waitUntil([&] {
            table = solo->findChild<solo::ShotTable*>();
            return table != nullptr && table->isVisible() && table->rowCount() == 5;
        }));
        QCOMPARE(table->columnHeaders().last(), QStringLiteral("Fo"));
        QCOMPARE(columnOf(table), expected + QStringList { QStringLiteral("-") });
        QCOMPARE(table->summaryValue(QStringLiteral("Avg Focus")), average);
    }

    void theReplayKeepsTheBandsPaceOnABusyScreen()
    {
        // Four seconds of records: 200 notifications of ten.
        RecordedBand recording;
        recording.addSeconds(4);
        QVERIFY(recording.install());
        SoloTrainerApp app;
        solo::HomeScreen* solo = app.startConnectedPractice();
        QVERIFY(solo);
        auto band = tarvex::test::registry().lookup<biometrics::VelorinBandService>();
        auto& simulated = dynamic_cast<ble::SimulatedBandCentral&>(band->central());
        QElapsedTimer sinceConnectAsked;
        sinceConnectAsked.start();
        QVERIFY(tarvex::test::headband::connectFromSoloScreen(app.shown(), *solo, *band));

        // A screen that keeps the event loop 40 ms busy between two looks at its events: each look fires
        // the band's 20 ms timer once at most, late every time.
        qint64 lastRecordAt = -1;
        int looks = 0;
        while (looks < 1000) {
            QElapsedTimer busy;
            busy.start();
            while (busy.elapsed() < 40) {
            }
            QCoreApplication::processEvents();
            ++looks;
            if (simulated.notificationsSent() >= 200) {
                lastRecordAt = sinceConnectAsked.elapsed();
                break;
            }
        }
        QCOMPARE(simulated.notificationsSent(), 200);
        // Streaming began after the connect was asked for, so the band never runs ahead of its records.
        QVERIFY2(lastRecordAt >= 3980, qPrintable(QString::number(lastRecordAt)));
        // Four seconds of 40 ms looks are about a hundred; a band that sent one notification a tick
        // would need two hundred of them. A slower machine makes the looks longer and fewer.
        QVERIFY2(looks < 150, qPrintable(QString::number(looks)));
    }
};

TARVEX_TEST_MAIN(tst_HeadbandRecordedBandFromStart)
} // namespace tst_headband_recorded_band_from_start
#include "tst_headband_recorded_band_from_start.moc"
