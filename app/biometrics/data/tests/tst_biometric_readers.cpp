/*
 * Checks how stored headband rows are attributed to a shooter and to a training session, and how
 * missing detail rows are rebuilt from samples and shot windows. Each test builds its own fixture
 * with a fresh database, inserts rows straight through SQL and then reads them through the classes
 * under test. Coroutines are driven to their end by `run`, whose result is unpacked through
 * `value`. Several tests add a second shooter halfway and create a new reader to see the changed
 * attribution.
 */
#include "biometrics/data/analysis_seam_sources.h"
#include "biometrics/data/biometric_data_reader.h"
#include "biometrics/data/biometric_queries.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

#include <QTest>

#include <memory>

using namespace tarvex;
using namespace tarvex::biometrics;
using tarvex::storage::test::run;

namespace
{

// Base time in milliseconds since the epoch; sessionTimes expects the same instant from its ISO
// text.
const qint64 kStart = 1766000000000;

// A database with the players p1 and p2, plus one insert helper for each kind of row the tests
// need.
struct ReaderFixture {
    ReaderFixture()
        : helper(std::make_unique<storage::DatabaseHelper>(
              storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) }))
    {
        db = *run(helper->database())->value;
        for (const char* id : { "p1", "p2" }) {
            db->execute(QStringLiteral("INSERT INTO players (id, name, createdAt, updatedAt, pin) VALUES (?, ?, 'x', 'x', '')"),
                { Json(id), Json(id) });
        }
    }

    // The times are Json so that a test can store either ISO text or a number of milliseconds.
    void session(const QString& id, const QString& player, const Json& start, const Json& last)
    {
        db->execute(QStringLiteral("INSERT INTO sessions (id, playerId, matchType, status, startTime, currentPhase, lastUpdated, "
                                   "createdAt, updatedAt) VALUES (?, ?, 'practice', 'complete', ?, 'match', ?, 'x', 'x')"),
            { Json(id), Json(player), start, last });
    }

    // The player is Json so that null can stand for a sample nobody is attributed to. The blink
    // argument is a running count, not a flag.
    void sample(const QString& recording, const Json& player, int lane, qint64 ts, const Json& focus, int blink, const Json& bpm = nullptr)
    {
        db->execute(QStringLiteral("INSERT INTO biometric_samples (sessionId, playerId, lane, ts, focus, distraction, blink, bpm) "
                                   "VALUES (?, ?, ?, ?, ?, 5, ?, ?)"),
            { Json(recording), player, Json(lane), Json(ts), focus, Json(blink), bpm });
    }

    // The shotTs column is copied from the window's own "shot_ts", so that the column and the JSON
    // agree; it is 0 when the window has none.
    void shotWindow(const QString& recording, const QString& player, const Json& window)
    {
        db->execute(QStringLiteral("INSERT INTO biometric_shot_windows (sessionId, playerId, lane, shotTs, windowJson) VALUES (?, ?, 3, ?, ?)"),
            { Json(recording), Json(player), window.value("shot_ts", Json(0)), Json(jsonText(window)) });
    }

    // These rows name no player, so whose they are has to follow from the samples of the same
    // recording.
    void focusRow(const QString& recording, qint64 ts, double focus)
    {
        db->execute(QStringLiteral("INSERT INTO focus_samples (session_id, timestamp, focus, distraction) VALUES (?, ?, ?, 1)"),
            { Json(recording), Json(ts), Json(focus) });
    }

    // Members are initialised in this order: the home must exist before the helper, whose settings
    // take their path from it, and it is destroyed after the helper.
    test::TestHome home;
    std::unique_ptr<storage::DatabaseHelper> helper;
    storage::Database* db = nullptr;
};

QList<int> blinkFlags(const QList<Json>& rows)
{
    QList<int> flags;
    for (const Json& row : rows) {
        // The fallback of -1 makes a row without the flag differ from one that says 0.
        flags.append(row.value("blink_detected", -1));
    }
    return flags;
}

} // namespace

class TestBiometricReaders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void soleShooterGetsTheDetailRowsAndASecondShooterRebuiltOnes()
    {
        ReaderFixture f;
        const QString ctrl = QStringLiteral("ctrl_1");
        // Running blink counts: a rise over the previous sample marks a blink, so 3, 3, 5, 6
        // become the flags 0, 0, 1, 1 below. The first sample has nothing to rise from.
        const int counts[] = { 3, 3, 5, 6 };
        for (int i = 0; i < 4; ++i) {
            f.sample(ctrl, QStringLiteral("p1"), 3, kStart + i * 500, i == 3 ? Json(nullptr) : Json(60.0 + i), counts[i], 70.0);
        }
        f.focusRow(ctrl, kStart, 61.0);
        BiometricDataReader p1(f.helper.get(), QStringLiteral("p1"));
        // One row, although there are four samples: the sole shooter gets the stored detail row,
        // not rebuilt ones.
        QCOMPARE(run(p1.playerFocusRows(ctrl))->value->size(), 1);
        QCOMPARE(run(p1.sessionFocusSummary(ctrl))->value->value()["total_samples"].get<int>(), 1);

        // A second shooter on another lane: each gets rows rebuilt from their own samples.
        f.sample(ctrl, QStringLiteral("p2"), 5, kStart, 40.0, 1);
        BiometricDataReader fresh(f.helper.get(), QStringLiteral("p1"));
        const QList<Json> rows = *run(fresh.playerFocusRows(ctrl))->value;
        QCOMPARE(blinkFlags(rows), QList<int>({ 0, 0, 1, 1 }));
        const Json summary = run(fresh.sessionFocusSummary(ctrl))->value->value();
        // The total is the last running count, 6, and not the two raised flags. The fourth sample
        // has no focus value, so only three count as samples.
        QCOMPARE(summary["total_blinks"].get<int>(), 6);
        QCOMPARE(summary["total_samples"].get<int>(), 3);
        QCOMPARE(run(fresh.playerHeartRows(ctrl))->value->size(), 4);
        BiometricDataReader nobody(f.helper.get(), QString());
        QVERIFY(run(nobody.playerFocusRows(ctrl))->value->isEmpty());
    }

    void theAnalysisReaderCountsOnlyTheShootersOwnBlinkEvents()
    {
        ReaderFixture f;
        const QString ctrl = QStringLiteral("ctrl_1");
        f.sample(ctrl, QStringLiteral("p1"), 3, kStart, 60.0, 0);
        // Four events against a sample whose blink count is 0, so the expected 4 can only come
        // from the event rows.
        for (int i = 0; i < 4; ++i) {
            f.db->execute(QStringLiteral("INSERT INTO blink_events (session_id, timestamp) VALUES (?, ?)"),
                { Json(ctrl), Json(kStart + i * 700) });
        }
        HeadbandAnalysisSources sources(f.helper.get());
        const auto reader = sources.forPlayer(QStringLiteral("p1")).reader;
        QVERIFY(*run(reader->hasBlinkEvents(ctrl))->value);
        QCOMPARE(*run(reader->blinkEventCount(ctrl))->value, 4);
        QVERIFY(!*run(reader->hasBlinkEvents(QStringLiteral("ctrl_2")))->value);
        QCOMPARE(*run(reader->blinkEventCount(QStringLiteral("ctrl_2")))->value, 0);
        // Once a second shooter shares the recording its blink events are nobody's.
        f.sample(ctrl, QStringLiteral("p2"), 5, kStart, 40.0, 1);
        const auto shared = HeadbandAnalysisSources(f.helper.get()).forPlayer(QStringLiteral("p1")).reader;
        QVERIFY(!*run(shared->hasBlinkEvents(ctrl))->value);
        QCOMPARE(*run(shared->blinkEventCount(ctrl))->value, 0);
    }

    void windowsAreRebuiltIntoRows()
    {
        ReaderFixture f;
        const QString ctrl = QStringLiteral("ctrl_2");
        // The break index 9 lies past the five curve points and is held to the last, giving 5. The
        // blink 1.25 s before the shot lands at 10000 - 1250 = 8750, and the "x" is dropped.
        f.shotWindow(ctrl, QStringLiteral("p1"),
            Json::parse(R"({"shot_ts":10000,"focus":{"curve":[1,2,3,4,5],"break_index":9,"blinks_rel":[-1.25,"x"]},
                "ecg":{"beats_rel":[-0.8,0.2]},"emg":{"envelope":[1.5,2],"break_index":3}})"));
        // A negative break index is held to the first point, giving 7. An "emg" that is not an
        // object yields no EMG row, which is why one is expected from two windows.
        f.shotWindow(ctrl, QStringLiteral("p1"), Json::parse(R"({"shot_ts":20000,"focus":{"curve":[7,8],"break_index":-2},"emg":5})"));
        // Inserted directly because the helper takes parsed Json; text that does not parse must
        // not spoil the other windows.
        f.db->execute(QStringLiteral("INSERT INTO biometric_shot_windows (sessionId, playerId, lane, shotTs, windowJson) VALUES ('ctrl_2','p1',3,1,'{broken')"));
        BiometricDataReader reader(f.helper.get(), QStringLiteral("p1"));
        const QList<Json> focus = *run(reader.playerFocusRows(ctrl))->value;
        QCOMPARE(focus.size(), 1);
        QCOMPARE(focus.first()["timestamp"].get<qint64>(), qint64(8750));
        const QMap<qint64, double> atShots = *run(reader.focusAtShots(ctrl))->value;
        QCOMPARE(atShots.value(10000), 5.0);
        QCOMPARE(atShots.value(20000), 7.0);
        const QList<Json> rr = *run(reader.playerRpeaks(ctrl))->value;
        // The beats at -0.8 s and 0.2 s fall on 9200 and 10200, so the second interval is 1000 ms.
        // The first beat has no predecessor and gets 0.
        QCOMPARE(rr.size(), 2);
        QCOMPARE(rr[0]["rr_ms"].get<qint64>(), qint64(0));
        QCOMPARE(rr[1]["rr_ms"].get<qint64>(), qint64(1000));
        const QList<Json> emg = *run(reader.playerShotEmgWindows(ctrl))->value;
        QCOMPARE(emg.size(), 1);
        QCOMPARE(emg.first()["envelope"].get<std::string>(), std::string("1.5,2"));
        // The window names no sampling rate, so this is the default.
        QCOMPARE(emg.first()["fs"].get<double>(), 50.0);
    }

    void trainingSessionsFindTheirRecording()
    {
        ReaderFixture f;
        // Shot without a headband, then twenty minutes later with one.
        f.session(QStringLiteral("S1"), QStringLiteral("p1"), Json(QDateTime::fromMSecsSinceEpoch(kStart).toString(Qt::ISODateWithMs)),
            Json(kStart + 600000));
        f.session(QStringLiteral("S2"), QStringLiteral("p1"), Json(kStart + 1800000), Json(kStart + 2400000));
        // Ten samples one second apart from the start of S2, each with a focus row at the same
        // time.
        for (int i = 0; i < 10; ++i) {
            f.sample(QStringLiteral("ctrl_solo_9"), QStringLiteral("p1"), 0, kStart + 1800000 + i * 1000, 50.0, 0);
            f.focusRow(QStringLiteral("ctrl_solo_9"), kStart + 1800000 + i * 1000, 50.0);
        }
        // Two minutes after the last update of S2, and expected to be left out: the count below
        // stays at 10.
        f.focusRow(QStringLiteral("ctrl_solo_9"), kStart + 2400000 + 120000, 50.0);
        BiometricFocusSource source(*f.db);
        QVERIFY(!source.controllerSessionFor(QStringLiteral("S1")));
        QCOMPARE(source.controllerSessionFor(QStringLiteral("S2")), std::optional<QString>(QStringLiteral("ctrl_solo_9")));
        QCOMPARE(source.focusRowsFor(QStringLiteral("S2")).size(), 10);
        QVERIFY(source.focusRowsFor(QStringLiteral("S1")).isEmpty());
    }

    void aSharedRecordingIsNeverAttributed()
    {
        ReaderFixture f;
        f.session(QStringLiteral("S1"), QStringLiteral("p1"), Json(kStart), Json(kStart + 60000));
        f.sample(QStringLiteral("ctrl_3"), QStringLiteral("p1"), 3, kStart + 1000, 50.0, 0);
        // A sample without a player, on another lane, is enough to make the recording shared.
        f.sample(QStringLiteral("ctrl_3"), nullptr, 4, kStart + 1000, 50.0, 0);
        test::LogCapture log;
        BiometricFocusSource source(*f.db);
        QVERIFY(!source.controllerSessionFor(QStringLiteral("S1")));
        // Asked twice on purpose: the log line must appear once for the session, not once per
        // call.
        QVERIFY(!source.controllerSessionFor(QStringLiteral("S1")));
        QCOMPARE(log.count(QStringLiteral("BiometricFocusSource: focus for session S1 skipped - ctrl session ctrl_3 has more than "
                                          "one attributed shooter")),
            1);
        QVERIFY(!isSoleAttributedShooter(*f.db, QStringLiteral("p1"), QStringLiteral("ctrl_3")));
        // A recording without samples has no sole shooter either.
        QVERIFY(!isSoleAttributedShooter(*f.db, QStringLiteral("p1"), QStringLiteral("ctrl_none")));
    }

    void sessionTimes()
    {
        // The fraction is cut off, not rounded up to the next millisecond.
        QCOMPARE(sessionTimeMs(Json(1766000000000.9)), std::optional<qint64>(1766000000000));
        QCOMPARE(sessionTimeMs(Json("2025-12-17T19:33:20.000")), std::optional<qint64>(1766000000000));
        // Text made of digits is read as milliseconds; other text that is no date gives no time.
        QCOMPARE(sessionTimeMs(Json("1766000000000")), std::optional<qint64>(1766000000000));
        QVERIFY(!sessionTimeMs(Json("soon")));
        QVERIFY(!sessionTimeMs(Json(nullptr)));
    }
};

TARVEX_TEST_GUILESS_MAIN(TestBiometricReaders)
#include "tst_biometric_readers.moc"
