/*
 * Checks BiometricsWriter against a real SQLite file: what one flush writes to the tables, which
 * messages are refused whole, and what becomes of rows when the database is locked or a batch
 * breaks a rule. The writer's tests feed a fresh WriterFixture, flush, and read the tables back as
 * text, with columns split by "|" and rows by line breaks. Log lines are checked where the tables
 * alone cannot show that a write failed.
 */
#include "biometrics/recording/biometric_text.h"
#include "biometrics/recording/biometrics_writer.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

#include <QTest>

#include <memory>

using namespace tarvex;
using namespace tarvex::biometrics;
using tarvex::storage::test::run;

namespace
{

// A temporary home, an open database and a writer for one test. The writer's session lambda holds
// this, so the fixture must stay where it was built; in return a test can change session and later
// rows take the new id.
struct WriterFixture {
    WriterFixture()
        : helper(std::make_unique<storage::DatabaseHelper>(storage::StorageSettings { dbPath() }))
    {
        db = *run(helper->database())->value;
        writer = std::make_unique<BiometricsWriter>(helper.get(), [this] { return session; });
    }

    QString dbPath() const { return home.filePath(QStringLiteral("tarvex.db")); }
    QString sql(const QString& query) const { return test::sqliteRead(dbPath(), query); }
    // Says that the flush task ended, not that its rows were stored: the locked-database test
    // passes here too. QVERIFY returns from this helper alone, so a failing test still runs on
    // past the call.
    void flush() { QVERIFY(run(writer->flushBiometricBuffers())->done); }

    // Members are destroyed in reverse order, so the writer goes first, then the helper, and the
    // home holding the database file last.
    test::TestHome home;
    std::unique_ptr<storage::DatabaseHelper> helper;
    storage::Database* db = nullptr;
    QString session = QStringLiteral("ctrl_100");
    std::unique_ptr<BiometricsWriter> writer;
};

// One row of each stream kind, all at the same ts, since arg() replaces every %1 with it. Tests
// can then tell two messages apart by the timestamps in each table.
Json streamMessage(qint64 ts)
{
    return Json::parse(QStringLiteral(R"({"type":"lane_biometric_stream","lane":3,"tablet_id":"t1",
        "focus_rows":[{"ts":%1,"focus":61.5,"distraction":20.0,"blink_detected":1,"delta":1,"theta":2,"alpha":3,"beta":4,"gamma":5}],
        "blink_events":[%1],
        "rpeak_rows":[{"ts":%1,"sample_time":900,"rr_samples":410.0,"rr_ms":820.0}],
        "ecg_rows":[{"ts":%1,"bpm":72.5,"quality":0.8}],
        "emg_rows":[{"ts":%1,"envelope":12.5,"quality":0.9}]})")
                           .arg(ts)
                           .toStdString());
}

// Focus, ECG and EMG parts for one shot. Some sample values carry more decimals than the tables
// keep, so the stored text shows the rounding.
Json windowMessage(int lane, qint64 shotTs)
{
    return Json::parse(QStringLiteral(R"({"type":"lane_biometric_window","lane":%1,"tablet_id":"t1","shot_ts":%2,
        "focus":{"fs":10,"break_index":100,"curve":[50,60],"blinks_rel":[-1.25]},
        "ecg":{"fs":50,"break_index":500,"samples":[0.1234,-2,3.5],"beats_rel":[-0.8,0.2],"cardiac_phase":0.4,"on_beat":false},
        "emg":{"fs":50,"break_index":500,"envelope":[1,2.345],"smoothness":0.5,"time_to_peak_ms":120}})")
                           .arg(lane)
                           .arg(shotTs)
                           .toStdString());
}

// Knows lane 3 only, so a window of another lane is stored without a player.
std::optional<QString> playerOf(int lane)
{
    return lane == 3 ? std::optional<QString>(QStringLiteral("p3")) : std::nullopt;
}

} // namespace

class TestBiometricsWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneFlushWritesEveryTable()
    {
        WriterFixture f;
        test::LogCapture log;
        f.writer->ingestBiometricStream(streamMessage(1000));
        f.writer->addBiometricSample(3, QStringLiteral("p3"), 1000, 61.5, 20.0, 4, 72.0, 0.8, std::nullopt, std::nullopt, 77);
        // Three windows on two lanes: lane 3 counts 1 and 2, while lane 5 starts at 1 by itself.
        f.writer->addShotWindow(windowMessage(3, 1000), playerOf);
        f.writer->addShotWindow(windowMessage(3, 2000), playerOf);
        f.writer->addShotWindow(windowMessage(5, 2500), playerOf);
        f.writer->addPairingEvent(QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9, 120)), QStringLiteral("Velrin-1"), 3,
            QStringLiteral("p3"), QStringLiteral("connected"));
        f.flush();
        QVERIFY(!f.writer->hasPendingRows());

        QCOMPARE(f.sql(QStringLiteral("SELECT sessionId, playerId, lane, ts, focus, bpm, ecgQuality, "
                                      "emgEnvelope IS NULL, battery FROM biometric_samples")),
            QStringLiteral("ctrl_100|p3|3|1000|61.5|72.0|0.8|1|77"));
        QCOMPARE(f.sql(QStringLiteral("SELECT lane, shotIndex, ifnull(playerId,'-') FROM biometric_shot_windows ORDER BY id")),
            QStringLiteral("3|1|p3\n3|2|p3\n5|1|-"));
        QCOMPARE(f.sql(QStringLiteral("SELECT json_extract(windowJson, '$.shot_ts') FROM biometric_shot_windows "
                                      "ORDER BY id LIMIT 1")),
            QStringLiteral("1000"));
        // ECG samples are stored with three decimals and EMG envelopes with two, so 0.1234 becomes
        // 0.123 and 2.345 becomes 2.35.
        QCOMPARE(f.sql(QStringLiteral("SELECT samples, fs, break_index FROM shot_ecg_window ORDER BY id LIMIT 1")),
            QStringLiteral("0.123,-2.000,3.500|50.0|500"));
        QCOMPARE(f.sql(QStringLiteral("SELECT envelope FROM shot_emg_window ORDER BY id LIMIT 1")), QStringLiteral("1.00,2.35"));
        // The fixture passes no series source to the writer, so series_id is null and reads as
        // "-".
        QCOMPARE(f.sql(QStringLiteral("SELECT session_id, ifnull(series_id,'-'), timestamp, focus, blink_detected, gamma "
                                      "FROM focus_samples")),
            QStringLiteral("ctrl_100|-|1000|61.5|1|5.0"));
        QCOMPARE(f.sql(QStringLiteral("SELECT timestamp FROM blink_events")), QStringLiteral("1000"));
        QCOMPARE(f.sql(QStringLiteral("SELECT sample_time, rr_ms FROM rpeaks")), QStringLiteral("900|820.0"));
        QCOMPARE(f.sql(QStringLiteral("SELECT bpm, quality, is_hold, breathing IS NULL FROM ecg_samples")),
            QStringLiteral("72.5|0.8|0|1"));
        QCOMPARE(f.sql(QStringLiteral("SELECT envelope, quality FROM emg_samples")), QStringLiteral("12.5|0.9"));
        // No "disconnected" event followed, so unpairedAt is still null.
        QCOMPARE(f.sql(QStringLiteral("SELECT lane, playerId, deviceName, pairedAt, unpairedAt IS NULL FROM biometric_pairings")),
            QStringLiteral("3|p3|Velrin-1|2026-03-01T14:05:09.120|1"));
        QVERIFY(log.contains(QStringLiteral("💾 Velorin: Flushed 1 focus samples to DB")));
        QVERIFY(log.contains(QStringLiteral("💾 Velorin ECG: Flushed 1 R-peaks to DB")));
        QVERIFY(log.contains(QStringLiteral("💾 Velorin ECG: Flushed 1 ECG samples to DB")));
        QVERIFY(log.contains(QStringLiteral("💾 Velorin EMG: Flushed 1 EMG samples to DB")));

        // A new recording id starts the lane's count again.
        f.session = QStringLiteral("ctrl_200");
        f.writer->addShotWindow(windowMessage(3, 3000), playerOf);
        f.flush();
        QCOMPARE(f.sql(QStringLiteral("SELECT shotIndex FROM biometric_shot_windows WHERE sessionId = 'ctrl_200'")),
            QStringLiteral("1"));
    }

    // Five events leave two rows. The first "disconnected" finds nothing open and "reconnecting"
    // writes nothing; the second "connected" opens a row of its own, and the last event closes
    // only that one, so the row from 14:00:00 stays open.
    void pairingsOpenAndCloseTheNewestRow()
    {
        WriterFixture f;
        const QDateTime t0(QDate(2026, 3, 1), QTime(14, 0));
        f.writer->addPairingEvent(t0, std::nullopt, 3, std::nullopt, QStringLiteral("disconnected"));
        f.writer->addPairingEvent(t0, QStringLiteral("b"), 3, std::nullopt, QStringLiteral("connected"));
        f.writer->addPairingEvent(t0.addSecs(1), QStringLiteral("b"), 3, std::nullopt, QStringLiteral("reconnecting"));
        f.writer->addPairingEvent(t0.addSecs(2), QStringLiteral("b"), 3, std::nullopt, QStringLiteral("connected"));
        f.writer->addPairingEvent(t0.addSecs(3), QStringLiteral("b"), 3, std::nullopt, QStringLiteral("disconnected"));
        f.flush();
        QCOMPARE(f.sql(QStringLiteral("SELECT pairedAt, ifnull(unpairedAt, '-') FROM biometric_pairings ORDER BY id")),
            QStringLiteral("2026-03-01T14:00:00.000|-\n2026-03-01T14:00:02.000|2026-03-01T14:00:03.000"));
    }

    void badMessagesTakeNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("window without lane") << "window" << R"({"shot_ts":5,"focus":{"curve":[1]}})";
        QTest::newRow("window without shot_ts") << "window" << R"({"lane":3,"focus":{"curve":[1]}})";
        QTest::newRow("window with text lane") << "window" << R"({"lane":"3","shot_ts":5})";
        QTest::newRow("window with text samples") << "window" << R"({"lane":3,"shot_ts":5,"ecg":{"samples":["a"]}})";
        QTest::newRow("window with text fs") << "window" << R"({"lane":3,"shot_ts":5,"emg":{"fs":"50","envelope":[1]}})";
        // A signed 64-bit integer ends near 9.22e18, so 1.766e21 here and the 9.3e18 below are
        // valid JSON numbers that cannot become a timestamp.
        QTest::newRow("window with shot_ts no integer holds") << "window" << R"({"lane":3,"shot_ts":1.766e21})";
        QTest::newRow("window with lane no integer holds") << "window" << R"({"lane":-1e300,"shot_ts":5})";
        QTest::newRow("stream with ts no integer holds") << "stream" << R"({"lane":3,"focus_rows":[{"ts":9.3e18,"focus":1,"distraction":1}]})";
        // The first row is valid and the second is not; the whole message must be refused, not
        // just the bad row.
        QTest::newRow("stream with text ts") << "stream" << R"({"lane":3,"focus_rows":[{"ts":1,"focus":1,"distraction":1},{"ts":"x"}]})";
        QTest::newRow("stream with text focus") << "stream" << R"({"lane":3,"ecg_rows":[{"ts":1,"bpm":"fast"}]})";
        QTest::newRow("stream with object list") << "stream" << R"({"lane":3,"rpeak_rows":{"ts":1}})";
        QTest::newRow("stream not an object") << "stream" << R"([1,2])";
    }

    void badMessagesTakeNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        WriterFixture f;
        f.writer->ingestBiometricStream(streamMessage(1000));
        f.writer->addShotWindow(windowMessage(3, 1000), playerOf);
        // Good rows are already waiting, so a refused message that added or removed anything would
        // change this count.
        const int before = f.writer->pendingCount();
        const Json parsed = Json::parse(message.toStdString());
        // Throwing this error is allowed but not required; what decides is the pending count
        // afterwards.
        try {
            if (kind == QLatin1String("window")) {
                f.writer->addShotWindow(parsed, playerOf);
            } else {
                f.writer->ingestBiometricStream(parsed);
            }
        } catch (const BiometricMessageError&) {
        }
        QCOMPARE(f.writer->pendingCount(), before);
        // The counter did not move either.
        f.writer->addShotWindow(windowMessage(3, 2000), playerOf);
        f.flush();
        // The good windows got 1 and 2; had a refused one used up a number, the text would be
        // "1,3".
        QCOMPARE(f.sql(QStringLiteral("SELECT group_concat(shotIndex) FROM biometric_shot_windows")), QStringLiteral("1,2"));
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM focus_samples")), QStringLiteral("1"));
    }

    void aLockedDatabaseDefersTheRowsOnce()
    {
        WriterFixture f;
        // Keeps SQLite from waiting long for the lock, so the blocked flush fails after about 20
        // ms.
        f.db->handle().setBusyTimeout(20);
        f.writer->ingestBiometricStream(streamMessage(1000));
        f.writer->addBiometricSample(3, QStringLiteral("p3"), 1000, 50, 10, 1, std::nullopt, std::nullopt, std::nullopt, std::nullopt, -1);
        f.writer->addShotWindow(windowMessage(3, 1000), playerOf);
        {
            // Another connection holds the write lock for this one flush.
            storage::Database other(f.dbPath());
            other.execute(QStringLiteral("BEGIN EXCLUSIVE"));
            test::LogCapture log;
            f.flush();
            QVERIFY(log.contains(QStringLiteral("[BiometricsWriter] flush failed: ")));
            QVERIFY(log.contains(QStringLiteral("❌ Velorin: Error inserting focus samples batch: ")));
            other.execute(QStringLiteral("ROLLBACK"));
        }
        // The failed rows are still pending, and the next flush must write them together with the
        // new ones.
        QVERIFY(f.writer->hasPendingRows());
        f.writer->ingestBiometricStream(streamMessage(2000));
        f.flush();
        QVERIFY(!f.writer->hasPendingRows());
        // Exactly "1000,2000" in each table: the deferred row was neither lost nor written twice.
        for (const char* table : { "focus_samples", "blink_events", "rpeaks", "ecg_samples", "emg_samples" }) {
            QCOMPARE(f.sql(QStringLiteral("SELECT group_concat(timestamp) FROM (SELECT timestamp FROM %1 ORDER BY timestamp)")
                               .arg(QLatin1String(table))),
                QStringLiteral("1000,2000"));
        }
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM biometric_samples")), QStringLiteral("1"));
        // One window with index 1 shows that the retry did not count the shot again.
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*), MAX(shotIndex) FROM biometric_shot_windows")), QStringLiteral("1|1"));
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM shot_ecg_window")), QStringLiteral("1"));
    }

    // The lists are written as separate batches, so the missing focus fails only its own. Ingest
    // accepts the row; the failure comes with the insert.
    void aBatchFailingTwiceIsDroppedAndTheOthersWritten()
    {
        WriterFixture f;
        // A focus row without focus breaks the table's not-null rule.
        f.writer->ingestBiometricStream(Json::parse(R"({"focus_rows":[{"ts":1}],"blink_events":[1],"emg_rows":[{"ts":1}]})"));
        test::LogCapture log;
        f.flush();
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM blink_events")), QStringLiteral("1"));
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM emg_samples")), QStringLiteral("1"));
        // The focus batch is kept for one more try, while the blink and EMG rows are already
        // stored.
        QVERIFY(f.writer->hasPendingRows());
        // The second failure drops the batch, so a bad row cannot hold back later flushes; the two
        // log lines match the two tries.
        f.flush();
        QCOMPARE(log.count(QStringLiteral("❌ Velorin: Error inserting focus samples batch: ")), 2);
        QVERIFY(!f.writer->hasPendingRows());
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM focus_samples")), QStringLiteral("0"));
    }

    // Empty lists leave no pending rows, so the flush has nothing to log.
    void anEmptyStreamWritesNothing()
    {
        WriterFixture f;
        test::LogCapture log;
        f.writer->ingestBiometricStream(Json::parse(
            R"({"type":"lane_biometric_stream","lane":1,"focus_rows":[],"blink_events":[],"rpeak_rows":[],"ecg_rows":[],"emg_rows":[]})"));
        QVERIFY(!f.writer->hasPendingRows());
        f.flush();
        QVERIFY(!log.contains(QStringLiteral("Velorin")));
    }

    // Each value gets exactly the asked decimals: with two, 61.236 becomes 61.24 and 0 becomes
    // 0.00. The date text carries milliseconds and no zone offset.
    void numberTexts()
    {
        QCOMPARE(joinedDecimals(Json::parse("[61.236, 0, -1.0005]"), 2), QStringLiteral("61.24,0.00,-1.00"));
        QCOMPARE(joinedDecimals(Json::array(), 3), QString());
        QCOMPARE(localIsoText(QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9, 120))), QStringLiteral("2026-03-01T14:05:09.120"));
    }
};

TARVEX_TEST_GUILESS_MAIN(TestBiometricsWriter)
#include "tst_biometrics_writer.moc"
