/*
 * Drives solo headband recording against a simulated band and a database file in a test home, then
 * checks the stored rows with SQL. Each test builds its own fixture, starts a recording through
 * the recorder or directly on the writer, and lets the event loop run so that the timers can
 * sample and store. Timings are cut to fractions of a second, so waits here are chosen against the
 * values in fastTiming() and must move with them.
 */
#include "biometrics/recording/solo_biometrics_writer.h"
#include "biometrics/recording/training_biometrics_recorder.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/log_capture.h"
#include "tests/support/simulated_headband.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

#include <QDateTime>
#include <QTest>

#include <memory>

using namespace tarvex;
using namespace tarvex::biometrics;
using tarvex::storage::test::run;
using tarvex::test::waitUntil;

namespace
{

ble::SimulatedBandOptions fastBand()
{
    ble::SimulatedBandOptions options;
    // Ten times the band's own rate, so shot windows complete in half a second.
    options.notifyEveryMs = 2;
    return options;
}

// The waits below lean on these numbers: 700 ms spans fourteen 50 ms samples, enough for the ten
// rows the first test asks for, and 300 ms outlasts one 200 ms drain.
SoloBiometricsTiming fastTiming()
{
    SoloBiometricsTiming timing;
    timing.sampleMs = 50;
    timing.drainMs = 200;
    timing.flushMs = 200;
    timing.windowDelayMs = 100;
    return timing;
}

// Member order matters: the helper's initialiser calls dbPath(), which reads home, so home must be
// declared first. Destruction runs the other way, band, then helper, then home.
struct SoloFixture {
    SoloFixture()
        : helper(std::make_unique<storage::DatabaseHelper>(storage::StorageSettings { dbPath() }))
        , band(fastBand())
    {
        // Waits for the database to open before a test body runs, as the SQL checks read the same
        // file by its path.
        QVERIFY(run(helper->database())->value);
    }

    QString dbPath() const { return home.filePath(QStringLiteral("tarvex.db")); }
    QString sql(const QString& query) const { return test::sqliteRead(dbPath(), query); }
    int count(const QString& table) const { return sql(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }

    test::TestHome home;
    std::unique_ptr<storage::DatabaseHelper> helper;
    test::SimulatedHeadband band;
};

} // namespace

class TestSoloBiometricsWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs one whole session: start, three quick shots, a lost link with reconnect, disconnect,
    // stop, and then the stored rows.
    void aTrainingSessionIsStoredAsLaneZero()
    {
        // Declared before the recorder so that it is destroyed after it; the recorder works on the
        // fixture's helper and band service.
        SoloFixture f;
        TrainingBiometricsRecorder recorder(f.helper.get(), *f.band.service, fastTiming());
        QVERIFY(f.band.connect());
        test::LogCapture log;
        // The spaces around the player id are deliberate: the recorder trims them, so the log and
        // the rows must say p1.
        recorder.startTrainingBiometrics(QStringLiteral("S1"), QStringLiteral(" p1 "));
        QVERIFY(recorder.writer() && recorder.writer()->isRecording());
        const QString id = recorder.writer()->recordingId();
        // Rows are filed under this generated id, not under the screen's session S1.
        QVERIFY(id.startsWith(QLatin1String("ctrl_solo_")));
        QCOMPARE(f.band.service->currentSessionId, std::optional<QString>(QStringLiteral("S1")));
        QVERIFY(log.contains(QStringLiteral("[SoloBiometricsWriter] recording biometrics as %1 for p1 (session S1)").arg(id)));

        // Set before the event loop runs again after the start, so no timer tick sees the
        // recording without a series. The focus check below expects exactly one pair of session
        // and series.
        f.band.service->currentSeriesId = QStringLiteral("series-1");
        QTest::qWait(700);
        // Rapid fire: three shots 100 ms apart each keep their own window.
        for (int shot = 0; shot < 3; ++shot) {
            f.band.service->openShotWindows(QDateTime::currentMSecsSinceEpoch());
            QTest::qWait(100);
        }
        QVERIFY(waitUntil([&] { return f.count(QStringLiteral("biometric_shot_windows")) == 3; }, 8000));

        // The band linked at the start opens the first pairing row and the drop closes it; the band's own
        // reconnect opens the second and the disconnect closes that.
        f.band.band->dropLink();
        QVERIFY(waitUntil([&] { return !f.band.service->isBandConnected(); }, 2000));
        // Puts the band back in range so that its own reconnect finds it; the test does not call
        // connect again.
        f.band.band->options().inRange = true;
        QVERIFY(waitUntil([&] { return f.band.service->isBandConnected(); }, 8000));
        QTest::qWait(300);
        // Disconnecting before the stop makes the disconnect, not the end of the recording, close
        // the second pairing row.
        QCoro::waitFor(f.band.service->disconnectBand());
        run(recorder.stopTrainingBiometrics(QStringLiteral("S1")));
        QVERIFY(!recorder.activeSession());
        QVERIFY(!f.band.service->currentSessionId && !f.band.service->currentSeriesId);

        // DISTINCT folds the samples to one line only if they all share the same recording, player
        // and lane.
        QCOMPARE(f.sql(QStringLiteral("SELECT DISTINCT sessionId, playerId, lane FROM biometric_samples")),
            id + QStringLiteral("|p1|0"));
        QVERIFY(f.count(QStringLiteral("biometric_samples")) >= 10);
        QVERIFY(f.count(QStringLiteral("focus_samples")) > 0);
        QCOMPARE(f.sql(QStringLiteral("SELECT DISTINCT session_id, series_id FROM focus_samples")), id + QStringLiteral("|series-1"));
        QCOMPARE(f.sql(QStringLiteral("SELECT group_concat(shotIndex) FROM biometric_shot_windows")), QStringLiteral("1,2,3"));
        // COUNT(unpairedAt) skips nulls, so 2|2 means two pairings, both closed; one left open
        // would read 2|1.
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*), COUNT(unpairedAt) FROM biometric_pairings")), QStringLiteral("2|2"));
        QCOMPARE(f.sql(QStringLiteral("SELECT DISTINCT sessionId, lane, playerId, deviceName FROM biometric_pairings")),
            id + QStringLiteral("|0|p1|") + f.band.band->options().name);
        // GLOB matches the whole text, so a window passes when it ends in a point and three
        // digits: 0.125 does, 0.12 does not. The count of windows that fail must be 0.
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM shot_ecg_window WHERE samples NOT GLOB '*.[0-9][0-9][0-9]'")),
            QStringLiteral("0"));
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(DISTINCT shot_timestamp) FROM shot_ecg_window")), QStringLiteral("3"));
    }

    void anActiveUplinkKeepsTheWriterIdle()
    {
        SoloFixture f;
        QVERIFY(f.band.connect());
        // Captured by reference, so flipping it later changes what the writer's next uplink check
        // returns. It is declared before the writer to outlive it.
        bool uplink = true;
        SoloBiometricsWriter writer(f.helper.get(), *f.band.service, [&] { return uplink; }, fastTiming());
        test::LogCapture log;
        writer.startSoloBiometrics(QStringLiteral("S1"), QStringLiteral("p1"));
        QVERIFY(!writer.isRecording());
        QVERIFY(log.contains(QStringLiteral(
            "[SoloBiometricsWriter] NOT starting — a Mode 2 uplink is active; the Range Controller is persisting this lane")));

        // An uplink that comes during a recording takes over at the next drain tick.
        uplink = false;
        writer.startSoloBiometrics(QStringLiteral("S1"), QStringLiteral("p1"));
        QVERIFY(writer.isRecording());
        uplink = true;
        // One second leaves room for several 200 ms drain ticks, the point at which the writer
        // looks at the uplink again.
        QVERIFY(waitUntil([&] { return !writer.isRecording(); }, 1000));
        QVERIFY(log.contains(QStringLiteral("[SoloBiometricsWriter] a Mode 2 uplink took over the band buffers mid-session — "
                                            "standing down, the RC persists from here")));
        // The band's rows stay for the uplink.
        QTest::qWait(100);
        // Standing down must neither take the live rows from the band nor write them, hence rows
        // in memory and none in the table.
        QVERIFY(!f.band.service->processing().liveRows().empty());
        QCOMPARE(f.count(QStringLiteral("focus_samples")), 0);
    }

    void idsWithinOneMillisecondDifferByOne()
    {
        SoloFixture f;
        SoloBiometricsTiming timing = fastTiming();
        // A frozen clock makes both starts fall in the same millisecond, so the second id has to
        // come from counting up: it ends in 001 instead of 000.
        timing.nowMs = [] { return qint64(1700000000000); };
        SoloBiometricsWriter writer(f.helper.get(), *f.band.service, {}, timing);
        writer.startSoloBiometrics(QStringLiteral("S1"), QStringLiteral("p1"));
        QCOMPARE(writer.recordingId(), QStringLiteral("ctrl_solo_1700000000000"));
        writer.startSoloBiometrics(QStringLiteral("S1"), QStringLiteral("p1"));
        QCOMPARE(writer.recordingId(), QStringLiteral("ctrl_solo_1700000000001"));
        run(writer.stopSoloBiometrics());
        QVERIFY(!writer.isRecording());
    }

    void staleStopsAndMissingPlayers()
    {
        SoloFixture f;
        TrainingBiometricsRecorder recorder(f.helper.get(), *f.band.service, fastTiming());
        test::LogCapture log;
        // Without a player the session still becomes active but gets no writer, so the band is
        // shown live and nothing is stored.
        recorder.startTrainingBiometrics(QStringLiteral("S1"), std::nullopt);
        QVERIFY(log.contains(QStringLiteral("[TrainingBiometricsRecorder] no player — live only")));
        QVERIFY(!recorder.writer());
        QCOMPARE(recorder.activeSession(), std::optional<QString>(QStringLiteral("S1")));

        recorder.startTrainingBiometrics(QStringLiteral("S2"), QStringLiteral("p1"));
        const QString id = recorder.writer()->recordingId();
        // S1 is no longer active, so this late stop must leave the writer of S2 running.
        run(recorder.stopTrainingBiometrics(QStringLiteral("S1")));
        QVERIFY(log.contains(QStringLiteral("[TrainingBiometricsRecorder] stale stop for S1 ignored — active session is S2")));
        QVERIFY(recorder.writer());
        // The same session again keeps the recording.
        recorder.startTrainingBiometrics(QStringLiteral("S2"), QStringLiteral("p1"));
        // An unchanged id shows that the writer was kept; a restart would have drawn a new one.
        QCOMPARE(recorder.writer()->recordingId(), id);
        // A stop that names no session ends whichever one is active.
        run(recorder.stopTrainingBiometrics());
        QVERIFY(!recorder.writer());
    }
};

TARVEX_TEST_MAIN(TestSoloBiometricsWriter)
#include "tst_solo_biometrics_writer.moc"
