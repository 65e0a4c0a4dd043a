/*
 * Runs the loading of a recorded shooting session's biometrics against a real database in a
 * temporary home and checks the state it fills. LoadFixture writes the player, the session and the
 * sensor rows, and its load() drives loadAnalysis to its end and hands the shared state back for
 * checking. The tests go through a full recording, partly missing or unreadable rows, a read that
 * fails midway and a screen that closes. Others call loadReleasePatterns, loadFocusHistory and
 * focusTrend directly, past the whole load. Sensor rows must be written before the load is run,
 * and expected numbers follow from the fixture's fixed sample spacing.
 */
#include "biometrics/analysis/shot_release_insights.h"
#include "biometrics/band/shot_windows.h"
#include "biometrics/data/biometric_data_reader.h"
#include "biometrics/data/focus_history.h"
#include "biometrics/data/release_patterns.h"
#include "biometrics/data/velorin_analysis_load.h"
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

// Milliseconds since the epoch. The sample and shot times are offsets from this, so changing it
// shifts everything together, but it has to stay a whole number of milliseconds for the exact
// comparisons in writeFocus.
const qint64 kLoadStart = 1766000000000;
// The sensor rows carry this id, while the match session is stored as 's1'. The two are separate
// keys, and input() passes both.
const QString kLoadRecording = QStringLiteral("rec_1");

// One recorded session of six shots 50 s apart, the first 20 s after the recording starts.
struct LoadFixture {
    LoadFixture()
        : helper(std::make_unique<storage::DatabaseHelper>(
              storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) }))
    {
        // A plain pointer to the database that the helper hands out, used by the tests to write
        // rows directly. The fixture never deletes it.
        db = *run(helper->database())->value;
        db->execute(QStringLiteral("INSERT INTO players (id, name, createdAt, updatedAt, pin) VALUES ('p1', 'Ana', 'x', 'x', '')"));
        db->execute(QStringLiteral("INSERT INTO sessions (id, playerId, matchType, status, startTime, currentPhase, lastUpdated, "
                                   "createdAt, updatedAt) VALUES ('s1', 'p1', 'practice', 'complete', 'x', 'match', 'x', 'x', 'x')"));
        for (int i = 0; i < 6; ++i) {
            training::Shot shot;
            shot.timestamp = QDateTime::fromMSecsSinceEpoch(shotMs(i));
            // Three strong shots followed by three weak ones, so that integer and decimal scores
            // both differ between the halves of the series.
            shot.score = i < 3 ? 10 : 8;
            shot.decimalScore = i < 3 ? 10.4 : 8.2;
            series.shots.append(shot);
        }
    }

    // The multiplication is done in 64 bits. Shot 0 falls at 20 s and shot 5 at 270 s after the
    // start.
    static qint64 shotMs(int i) { return kLoadStart + 20000 + 50000 * qint64(i); }

    // Focus at 10 a second, a blink flag 1.5 s before every shot.
    // The range row that names the shooter of the recording.
    void attribute()
    {
        db->execute(QStringLiteral("INSERT INTO biometric_samples (sessionId, playerId, lane, ts, focus, distraction, blink) "
                                   "VALUES (?, 'p1', 1, ?, 70, 5, 0)"),
            { Json(kLoadRecording), Json(kLoadStart) });
    }

    // Writes the range row too, so a test that calls this must not call attribute() as well, or
    // the row is stored twice. The single transaction spares a commit for each of the 2761 rows.
    void writeFocus()
    {
        attribute();
        db->execute(QStringLiteral("BEGIN"));
        // Runs 6 s past the last shot so that the 5 s window after it is fully covered by samples.
        for (qint64 t = kLoadStart; t <= shotMs(5) + 6000; t += 100) {
            bool blink = false;
            for (int i = 0; i < 6; ++i) {
                // The flag depends on an exact match, which works because shot times and the 100
                // ms steps share one grid: the first shot at 20000 ms gets its blink at 18500 ms.
                // A shot time off that grid would silently get no blink.
                blink = blink || t == shotMs(i) - 1500;
            }
            db->execute(QStringLiteral("INSERT INTO focus_samples (session_id, timestamp, focus, distraction, blink_detected, alpha) "
                                       "VALUES (?, ?, ?, 1, ?, 40)"),
                { Json(kLoadRecording), Json(t), Json(60.0 + double((t / 100) % 20)), Json(blink ? 1 : 0) });
        }
        db->execute(QStringLiteral("COMMIT"));
    }

    // Stores a beat every 800 ms and a heart rate reading every 1000 ms over the same span as the
    // focus rows. Passing a null interval keeps the beats but leaves them without a usable R-R
    // value. No range row is written here, so the tests call writeFocus() first.
    void writeBeats(const Json& rr = Json(800.0))
    {
        db->execute(QStringLiteral("BEGIN"));
        for (qint64 t = kLoadStart; t <= shotMs(5) + 6000; t += 800) {
            db->execute(QStringLiteral("INSERT INTO rpeaks (session_id, timestamp, sample_time, rr_ms) VALUES (?, ?, ?, ?)"),
                { Json(kLoadRecording), Json(t), Json(t), rr });
        }
        for (qint64 t = kLoadStart; t <= shotMs(5) + 6000; t += 1000) {
            db->execute(QStringLiteral("INSERT INTO ecg_samples (session_id, timestamp, bpm) VALUES (?, ?, 75)"),
                { Json(kLoadRecording), Json(t) });
        }
        db->execute(QStringLiteral("COMMIT"));
    }

    VelorinAnalysisInput input(std::optional<players::Player> player)
    {
        // The id is copied out before the return because the braced list is evaluated left to
        // right: by the time the reader is built, the player has already been moved from. Without
        // a player the reader gets an empty id.
        const QString playerId = player ? player->id : QString();
        return { kLoadRecording, QStringLiteral("s1"), { series }, std::move(player), helper.get(),
            std::make_shared<BiometricDataReader>(helper.get(), playerId) };
    }

    // Returns null only when the task did not run to its end. A load that met an error still
    // returns its state, with the error set in it, so tests check the pointer first and the error
    // separately. By default the screen counts as shown throughout.
    std::shared_ptr<VelorinAnalysisState> load(VelorinAnalysisInput in, std::function<bool()> shown = [] { return true; })
    {
        auto state = std::make_shared<VelorinAnalysisState>();
        const auto done = run(loadAnalysis(std::move(in), state, std::move(shown)));
        return done->done ? state : nullptr;
    }

    // Declared before the helper because the constructor takes the database path from it. Members
    // are destroyed in reverse order, so the helper is also gone before the home directory is.
    test::TestHome home;
    std::unique_ptr<storage::DatabaseHelper> helper;
    storage::Database* db = nullptr;
    training::Series series;
};

// The id has to equal the player row and the range row that the fixture writes, as the reader
// looks up recordings by it.
players::Player pistolShooter()
{
    players::Player player;
    player.id = QStringLiteral("p1");
    player.name = QStringLiteral("Ana");
    player.eventType = training::EventType::airPistol10m;
    return player;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without the ending. Tests that touch the database build their own
// LoadFixture, so a renamed table or an altered session cannot reach the next test or row.
class TestVelorinAnalysisLoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRecordedSessionFillsEverySection()
    {
        LoadFixture f;
        f.writeFocus();
        f.writeBeats();
        const auto state = f.load(f.input(pistolShooter()));
        QVERIFY(state);
        QVERIFY(!state->error);
        QCOMPARE(state->shots.size(), 6);
        QCOMPARE(state->focusBySeries.size(), 1);
        // The fixture has a single series, so every focus row must be filed under its id.
        QCOMPARE(state->focusBySeries.value(f.series.id).size(), state->focusRows.size());
        // An R-R interval of 800 ms is a point of 75 bpm.
        QCOMPARE(state->heartRatePoints.first().bpm, 75.0);
        QVERIFY(state->hrvStats.hrvReady);
        QCOMPARE(state->heartRateSamples.size(), qsizetype((LoadFixture::shotMs(5) - kLoadStart + 6000) / 1000 + 1));
        // A pistol practice ranks by the integer score and shows both.
        QVERIFY(state->scoreDisplay.isPistol);
        QVERIFY(!state->scoreDisplay.usesDecimalScores);
        QCOMPARE(state->shots.at(0).score, 10.0);
        // The blinks are flags on focus rows and blink_events is empty, so the count of 6 has to
        // come from the flags.
        QVERIFY(!state->hasBlinkEvents);
        QCOMPARE(state->blinkCount, 6);
        QVERIFY(state->blinkTimingTable);
        QCOMPARE(state->blinkTimingTable->analysedCount, 6);
        // A blink exactly 1500 ms before the shot sits on the edge of two buckets and must be
        // counted in the upper one.
        QCOMPARE(state->blinkTimingTable->buckets.at(3).label, QStringLiteral("1.5 - 2 s"));
        QCOMPARE(state->blinkTimingTable->buckets.at(3).shotCount, 6);
        QVERIFY(state->everyShotRows);
        QCOMPARE(state->everyShotRows->size(), 6);
        QCOMPARE(state->everyShotRows->at(0).blink.text, QStringLiteral("1.5"));
        QVERIFY(state->releasePatterns);
        QVERIFY(state->releasePatterns->heartStatistics);
        QVERIFY(hasShareableData(*state->releasePatterns));
        QCOMPARE(state->focusGhosts.size(), 6);
        QCOMPARE(state->heartGhosts.size(), 6);
        // 10 s before to 5 s after at 10 a second, the break at the shot itself.
        QCOMPARE(state->focusGhosts.first().values.size(), 151);
        // Index 100 is 10 s times 10 samples. The 15 s window has 150 steps and so 151 points,
        // both ends included.
        QCOMPARE(state->focusGhosts.first().breakIndex, 100);
    }

    void aFocusOnlyRecordingCanBeShared()
    {
        LoadFixture f;
        f.writeFocus();
        const auto state = f.load(f.input(pistolShooter()));
        QVERIFY(state && state->releasePatterns);
        QVERIFY(!state->releasePatterns->heartStatistics);
        QCOMPARE(state->hrvStats.beatCount, 0);
        // Without ECG the heart measures do not run, and the every-shot rows leave them out.
        QCOMPARE(state->everyShotRows->at(0).heartElevation.state, MeasureCell::State::notRun);
        QCOMPARE(state->everyShotRows->at(0).msSinceBeat.state, MeasureCell::State::notRun);
        // Starts empty and gains one part at a time. A trigger summary alone does not make the
        // patterns shareable, while a focus summary does, even as an empty object.
        ReleasePatterns nothing;
        QVERIFY(!hasShareableData(nothing));
        nothing.triggerSummary = TriggerSummary {};
        QVERIFY(!hasShareableData(nothing));
        nothing.focusSummary = Json::object();
        QVERIFY(hasShareableData(nothing));
    }

    // Puts a null R-R interval, an envelope with a non-numeric entry and unreadable session times
    // into one load. Each must cost only its own data: the load ends without an error and the
    // blink table and shot rows are still built.
    void badStoredRowsAreSkipped()
    {
        LoadFixture f;
        f.writeFocus();
        f.writeBeats(Json(nullptr));
        f.db->execute(QStringLiteral("INSERT INTO shot_emg_window (session_id, shot_timestamp, fs, break_index, envelope) "
                                     "VALUES (?, ?, 50, 2, '1.5,abc,2')"),
            { Json(kLoadRecording), Json(LoadFixture::shotMs(0)) });
        f.db->execute(QStringLiteral("UPDATE sessions SET startTime = 'not a time', lastUpdated = 'never'"));
        const auto state = f.load(f.input(pistolShooter()));
        QVERIFY(state);
        QVERIFY(!state->error);
        QVERIFY(state->beatIntervals.isEmpty());
        QCOMPARE(state->hrvStats.beatCount, 0);
        QVERIFY(state->everyShotRows);
        QVERIFY(state->blinkTimingTable);
    }

    void filmDataIsKeptForTenMetreEvents_data()
    {
        QTest::addColumn<std::optional<training::EventType>>("event");
        QTest::addColumn<bool>("kept");
        QTest::newRow("10 m air pistol") << std::optional(training::EventType::airPistol10m) << true;
        QTest::newRow("10 m air rifle") << std::optional(training::EventType::airRifle10m) << true;
        QTest::newRow("25 m sport pistol") << std::optional(training::EventType::sportsPistol25m) << false;
        // The type is spelled out because an empty optional has nothing to deduce it from, and Qt
        // Test requires the value's type to match the column's.
        QTest::newRow("no event") << std::optional<training::EventType>() << false;
    }

    void filmDataIsKeptForTenMetreEvents()
    {
        QFETCH(std::optional<training::EventType>, event);
        QFETCH(bool, kept);
        LoadFixture f;
        f.writeFocus();
        f.writeBeats();
        // A sighting shot inside the recorded span. The film must leave it out, which is why the
        // shot, window and frame counts below stay at 6.
        training::Shot sighter;
        sighter.timestamp = QDateTime::fromMSecsSinceEpoch(kLoadStart + 5000);
        f.series.sightingShots.append(sighter);
        // The fixture appends shots without summing them, so the totals are set by hand to agree
        // with them: 3 x 10 + 3 x 8 = 54 and 3 x 10.4 + 3 x 8.2 = 55.8.
        f.series.totalScore = 54;
        f.series.decimalTotalScore = 55.8;
        players::Player player = pistolShooter();
        player.eventType = event;
        const auto state = f.load(f.input(player));
        QVERIFY(state);
        QVERIFY(!state->error);
        QCOMPARE(state->filmData.has_value(), kept);
        QCOMPARE(state->filmFrames.size(), kept ? 6 : 0);
        if (!kept) {
            return;
        }
        const FilmData& film = *state->filmData;
        QCOMPARE(film.shooterName, QStringLiteral("Ana"));
        QCOMPARE(film.totalScore, 54);
        QCOMPARE(film.totalDecimalScore, 55.8);
        QCOMPARE(film.shots().size(), 6);
        QCOMPARE(film.focusWindows.size(), 6);
        QCOMPARE(film.heartWindows.size(), 6);
        // Beats every 800 ms: 75 bpm before every shot and over the session.
        QCOMPARE(film.heartRateAtShot.values(), QList<double>(6, 75.0));
        QCOMPARE(film.meanHeartRate, std::optional<double>(75.0));
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(state->filmFrames.last(), (FrameSpec { 6, 29.0 / 30.0, 5.0, 6 }));
    }

    void anErrorStopsTheLoadAndKeepsWhatWasRead()
    {
        LoadFixture f;
        f.writeFocus();
        f.writeBeats();
        // Renaming the table makes any later query on sessions fail, while the sensor tables
        // remain readable.
        f.db->execute(QStringLiteral("ALTER TABLE sessions RENAME TO sessions_gone"));
        test::LogCapture log;
        const auto state = f.load(f.input(pistolShooter()));
        QVERIFY(state);
        QVERIFY(state->error);
        QVERIFY(log.contains(QStringLiteral("❌ Velorin Analysis: Error loading data: ")));
        // The history's read of the sessions failed: the rows read before it stay, nothing after it ran.
        QVERIFY(!state->focusRows.isEmpty());
        QVERIFY(!state->beatIntervals.isEmpty());
        QCOMPARE(state->hrvStats.beatCount, 0);
        QVERIFY(state->shots.isEmpty());
        QVERIFY(!state->everyShotRows);
        QVERIFY(!state->releasePatterns);
    }

    void aClosedScreenStopsTheLoad()
    {
        LoadFixture f;
        f.writeFocus();
        int asked = 0;
        // Answers yes to the first question and no to the second. The focus rows read in between
        // stay, nothing is worked out from them, and the final count of 2 shows that the load does
        // not ask again after a no.
        const auto state = f.load(f.input(pistolShooter()), [&asked] { return ++asked < 2; });
        QVERIFY(state);
        QVERIFY(!state->focusRows.isEmpty());
        QVERIFY(state->focusAtShot.isEmpty());
        QVERIFY(state->shots.isEmpty());
        QCOMPARE(asked, 2);
    }

    // Compares the insights from loadReleasePatterns with ones built here shot by shot from the
    // same stored rows, using msSinceLastBlink and cardiacPhaseAt.
    void releasePatternsMatchTheRowByRowRules()
    {
        LoadFixture f;
        // Rows out of time order and one without a time: the sorted lookups must answer as a scan does.
        const QList<qint64> beats { 30000, 10000, 20500, 19800, 40000, 21300 };
        for (qint64 beat : beats) {
            f.db->execute(QStringLiteral("INSERT INTO rpeaks (session_id, timestamp, sample_time, rr_ms) VALUES (?, ?, ?, 800)"),
                { Json(kLoadRecording), Json(kLoadStart + beat), Json(kLoadStart + beat) });
        }
        for (qint64 blink : { 25000, 5000, 20000, 33000 }) {
            f.db->execute(QStringLiteral("INSERT INTO blink_events (session_id, timestamp) VALUES (?, ?)"),
                { Json(kLoadRecording), Json(kLoadStart + blink) });
        }
        QList<ReleaseShot> shots;
        // The times cover the edges of a lookup: 4000 comes before every beat and blink, 20000
        // falls exactly on a blink, 21300 exactly on a beat, and 45000 after the last of both. The
        // times divisible by 3000, which are 45000, 30000 and 36000, score 10.5 and the other
        // eight 9.1, so there is a difference to report.
        for (qint64 at : { 4000, 20000, 20600, 21300, 26000, 45000, 30000, 31000, 32000, 34000, 36000 }) {
            shots.append({ kLoadStart + at, at % 3000 == 0 ? 10.5 : 9.1 });
        }
        // writeFocus() is not used here, so the range row that ties the recording to the player is
        // added directly.
        f.attribute();
        BiometricDataReader reader(f.helper.get(), QStringLiteral("p1"));
        const ReleasePatterns patterns = *run(loadReleasePatterns(reader, true, kLoadRecording, shots))->value;

        const QList<Json> beatRows = *run(reader.playerRpeaks(kLoadRecording))->value;
        const QList<Json> blinkRows = *run(reader.playerBlinkEvents(kLoadRecording))->value;
        // The beats are repacked because cardiacPhaseAt is given one Json array, while
        // msSinceLastBlink takes the list of rows as read.
        Json beatArray = Json::array();
        for (const Json& row : beatRows) {
            beatArray.push_back(row);
        }
        QList<ShotReleaseSample> samples;
        for (const ReleaseShot& shot : shots) {
            samples.append({ shot.score, msSinceLastBlink(shot.timeMs, blinkRows), cardiacPhaseAt(shot.timeMs, beatArray), {} });
        }
        const QList<ShotReleaseInsight> expected = buildShotReleaseInsights(samples, true, true);
        QCOMPARE(patterns.insights.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(patterns.insights[i].text, expected[i].text);
            QCOMPARE(patterns.insights[i].betterMean, expected[i].betterMean);
            QCOMPARE(patterns.insights[i].otherMean, expected[i].otherMean);
        }
        // Without this, two empty lists would pass the comparison above and prove nothing.
        QVERIFY(!patterns.insights.isEmpty());
    }

    // The rows sit one minute either side of the one-hour limit. Past it, an unfiltered history
    // keeps the entry with a score of 0, while a history filtered by event drops it.
    void focusHistoryMatchesSessionsWithinAnHour_data()
    {
        QTest::addColumn<int>("minutesAfterLastUpdate");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<int>("entries");
        QTest::addColumn<double>("score");
        QTest::addColumn<bool>("blankLastUpdate");
        QTest::newRow("59 min matches") << 59 << false << 1 << 571.3 << false;
        QTest::newRow("61 min does not") << 61 << false << 1 << 0.0 << false;
        QTest::newRow("59 min in the event") << 59 << true << 1 << 571.3 << false;
        QTest::newRow("61 min drops from the event") << 61 << true << 0 << 0.0 << false;
        // A session whose last update cannot be read counts as lasting two hours from its start.
        QTest::newRow("no last update, 59 min past two hours") << 59 << false << 1 << 571.3 << true;
        QTest::newRow("no last update, 61 min past two hours") << 61 << false << 1 << 0.0 << true;
    }

    void focusHistoryMatchesSessionsWithinAnHour()
    {
        QFETCH(int, minutesAfterLastUpdate);
        QFETCH(bool, filtered);
        QFETCH(int, entries);
        QFETCH(double, score);
        QFETCH(bool, blankLastUpdate);
        LoadFixture f;
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(kLoadStart);
        // The moment the session counts as ended: 30 minutes after the start when a last update is
        // stored, two hours when it is blank. With 59 minutes added, the samples begin 89 or 179
        // minutes after the start.
        const QDateTime last = blankLastUpdate ? start.addSecs(7200) : start.addSecs(1800);
        // The two totals differ so that the expected 571.3 can only come from the decimal one.
        f.db->execute(QStringLiteral("UPDATE sessions SET startTime = ?, lastUpdated = ?, totalScore = 560, "
                                     "decimalTotalScore = 571.3, eventType = 'airPistol10m'"),
            { Json(start.toUTC().toString(Qt::ISODateWithMs)),
                Json(blankLastUpdate ? QString() : last.toUTC().toString(Qt::ISODateWithMs)) });
        const qint64 sampleAt = last.toMSecsSinceEpoch() + qint64(minutesAfterLastUpdate) * 60000;
        for (int i = 0; i < 3; ++i) {
            // 'ctrl' is not the id of any stored session, so the match to a score has to come from
            // the times. The focus values 70, 71 and 72 give the mean of 71 checked below.
            f.db->execute(QStringLiteral("INSERT INTO biometric_samples (sessionId, playerId, lane, ts, focus, distraction, blink) "
                                         "VALUES ('ctrl', 'p1', 1, ?, ?, 5, 0)"),
                { Json(sampleAt + i * 100), Json(70.0 + i) });
        }
        const auto history = run(loadFocusHistory(f.helper.get(), QStringLiteral("p1"),
            filtered ? std::optional<QString>(QStringLiteral("airPistol10m")) : std::nullopt));
        QVERIFY(!history->error);
        QCOMPARE(history->value->size(), qsizetype(entries));
        if (entries > 0) {
            QCOMPARE(history->value->first().score, score);
            QCOMPARE(history->value->first().sampleCount, 3);
            QCOMPARE(history->value->first().avgFocus, 71.0);
        }
    }

    void aPlayerWithoutRecordingsNeverReadsSessions()
    {
        LoadFixture f;
        // With the table gone, any read of it would fail, so a history without an error shows that
        // sessions was never queried.
        f.db->execute(QStringLiteral("ALTER TABLE sessions RENAME TO sessions_gone"));
        const auto history = run(loadFocusHistory(f.helper.get(), QStringLiteral("p1")));
        QVERIFY(!history->error);
        QVERIFY(history->value->isEmpty());
        QCOMPARE(focusTrend({}).text, QStringLiteral("No focus data available"));
    }

    void focusTrendReadsTheHistory_data()
    {
        QTest::addColumn<QList<double>>("averages");
        QTest::addColumn<QString>("text");
        QTest::newRow("two entries") << QList<double> { 70, 74 } << QStringLiteral("Focus: 72% avg");
        // The last five average 70 and all six average 390 / 6 = 65, so the trend is the
        // difference of 5 points, not a ratio. The low value stands first because the list runs
        // from oldest to newest: taking the first five instead would give 64.
        QTest::newRow("six, recent five above all") << QList<double> { 40, 70, 70, 70, 70, 70 }
                                                    << QStringLiteral("↑ Focus: 70% avg (+5% recent trend)");
    }

    void focusTrendReadsTheHistory()
    {
        QFETCH(QList<double>, averages);
        QFETCH(QString, text);
        QList<FocusHistoryEntry> entries;
        for (double average : averages) {
            // Only the average varies; the other fields are fillers that the expected texts do not
            // depend on.
            entries.append({ QStringLiteral("r"), {}, average, 0.0, 1 });
        }
        QCOMPARE(focusTrend(entries).text, text);
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file; without it the class's meta-object code would be missing at link time.
TARVEX_TEST_MAIN(TestVelorinAnalysisLoad)
#include "tst_velorin_analysis_load.moc"
