/*
 * Checks what the shot film takes from stored biometrics and from the series it is given.
 * FilmFixture opens a temporary database with two players, and tests insert rows for one recording
 * with raw SQL before reading them back through BiometricSessionLoader or assembleFilmBiometrics.
 * An attribution row has to go in first, because a recording not tied to p1 alone reads as empty.
 * The tests on frame selection and card headings work on values in memory and open no database.
 * Times are offsets in milliseconds from kFilmStart, except in the heading test, which uses small
 * numbers of its own.
 */
#include "biometrics/data/biometric_data_reader.h"
#include "biometrics/data/biometric_session_loader.h"
#include "biometrics/data/film_biometrics.h"
#include "biometrics/data/series_card_values.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

#include <QTest>

#include <memory>

using namespace tarvex;
using namespace tarvex::biometrics;
using tarvex::storage::test::run;

namespace
{

const qint64 kFilmStart = 1766000000000;
const QString kFilmRecording = QStringLiteral("rec_f");

// home is declared first because helper opens a file inside it; members are destroyed in reverse,
// so the helper goes before the directory. db is borrowed from helper and is not deleted here.
struct FilmFixture {
    FilmFixture()
        : helper(std::make_unique<storage::DatabaseHelper>(
              storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) }))
    {
        db = *run(helper->database())->value;
        for (const char* id : { "p1", "p2" }) {
            db->execute(QStringLiteral("INSERT INTO players (id, name, createdAt, updatedAt, pin) VALUES (?, ?, 'x', 'x', '')"),
                { Json(id), Json(id) });
        }
    }

    // Takes Json rather than a string so that a test can pass null and store a sample that names
    // no player.
    void attribute(const Json& player)
    {
        db->execute(QStringLiteral("INSERT INTO biometric_samples (sessionId, playerId, lane, ts, focus, distraction, blink) "
                                   "VALUES (?, ?, 1, ?, 70, 5, 0)"),
            { Json(kFilmRecording), player, Json(kFilmStart) });
    }

    void beat(qint64 t, double rr)
    {
        db->execute(QStringLiteral("INSERT INTO rpeaks (session_id, timestamp, sample_time, rr_ms) VALUES (?, ?, ?, ?)"),
            { Json(kFilmRecording), Json(t), Json(t), Json(rr) });
    }

    FilmData assemble(const QList<training::Series>& series, training::EventType event = training::EventType::airRifle10m)
    {
        BiometricDataReader reader(helper.get(), QStringLiteral("p1"));
        FilmRequest request;
        request.event = event;
        request.shooterName = QStringLiteral("Ana");
        request.series = series;
        request.sessionId = kFilmRecording;
        request.caption = QStringLiteral("  Club  ");
        request.coachName = QStringLiteral("Vera");
        return *run(assembleFilmBiometrics(reader, request))->value;
    }

    test::TestHome home;
    std::unique_ptr<storage::DatabaseHelper> helper;
    storage::Database* db = nullptr;
};

training::Shot filmShot(qint64 t, double x, int score)
{
    training::Shot shot;
    shot.timestamp = QDateTime::fromMSecsSinceEpoch(t);
    shot.x = x;
    shot.score = score;
    return shot;
}

} // namespace

class TestFilmBiometrics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loaderReadsOnlyASoleShootersRecording_data()
    {
        QTest::addColumn<QList<Json>>("attributed");
        QTest::addColumn<bool>("reads");
        QTest::newRow("sole shooter") << QList<Json> { Json("p1") } << true;
        QTest::newRow("another shooter") << QList<Json> { Json("p2") } << false;
        // One sample without a player beside p1's is enough to refuse the whole recording.
        QTest::newRow("shared with a nameless lane") << QList<Json> { Json("p1"), Json(nullptr) } << false;
        QTest::newRow("no range rows") << QList<Json> {} << false;
    }

    void loaderReadsOnlyASoleShootersRecording()
    {
        QFETCH(QList<Json>, attributed);
        QFETCH(bool, reads);
        FilmFixture f;
        for (const Json& player : attributed) {
            f.attribute(player);
        }
        f.beat(kFilmStart + 1000, 800.0);
        f.db->execute(QStringLiteral("INSERT INTO blink_events (session_id, timestamp) VALUES (?, ?)"),
            { Json(kFilmRecording), Json(kFilmStart + 500) });
        BiometricSessionLoader loader(*f.db, QStringLiteral("p1"));
        QCOMPARE(loader.loadRPeakRows(kFilmRecording).size(), reads ? 1 : 0);
        // The guard's answer is kept: a refused recording costs no further statement at all.
        const std::uint64_t before = f.db->statementsRun();
        QCOMPARE(loader.loadBlinkEvents(kFilmRecording).size(), reads ? 1 : 0);
        QVERIFY(loader.loadShotEcgWindows(kFilmRecording).isEmpty());
        QVERIFY(loader.loadShotEmgWindows(kFilmRecording).isEmpty());
        QVERIFY(loader.loadFocusRows(kFilmRecording).isEmpty());
        // Four loads follow the first count. An admitted recording costs one statement for each, 4
        // in all, and a second run of the guard would make it more.
        QCOMPARE(f.db->statementsRun() - before, reads ? std::uint64_t(4) : std::uint64_t(0));
    }

    void heartRateAtTheShotCountsOnlyBeatsBeforeIt_data()
    {
        QTest::addColumn<QList<qint64>>("beatOffsets");
        QTest::addColumn<std::optional<double>>("bpm");
        QTest::newRow("three before") << QList<qint64> { -4000, -3000, -2000 } << std::optional<double>(60.0);
        QTest::newRow("two before") << QList<qint64> { -3000, -2000 } << std::optional<double>();
        // A beat at the very moment of the shot does not count, which leaves two, one short of the
        // needed three.
        QTest::newRow("two before, one at the break") << QList<qint64> { -3000, -2000, 0 } << std::optional<double>();
        // 5001 ms lies just outside the five-second span, while 5000 ms in the next row is the
        // last value inside it.
        QTest::newRow("one too early") << QList<qint64> { -5001, -3000, -2000 } << std::optional<double>();
        QTest::newRow("from exactly five seconds") << QList<qint64> { -5000, -3000, -2000 } << std::optional<double>(60.0);
    }

    void heartRateAtTheShotCountsOnlyBeatsBeforeIt()
    {
        QFETCH(QList<qint64>, beatOffsets);
        QFETCH(std::optional<double>, bpm);
        FilmFixture f;
        f.attribute(Json("p1"));
        const qint64 shotMs = kFilmStart + 60000;
        for (qint64 offset : beatOffsets) {
            // An interval of 1000 ms is 60000 / 1000 = 60 bpm for every beat, so the result
            // depends only on whether enough beats count, not on which ones.
            f.beat(shotMs + offset, 1000.0);
        }
        training::Series series;
        series.shots = { filmShot(shotMs, 0, 10) };
        const FilmData film = f.assemble({ series });
        QCOMPARE(film.heartRateAtShot.contains(1), bpm.has_value());
        if (bpm) {
            QCOMPARE(film.heartRateAtShot.value(1), *bpm);
        }
        // The session mean has no such minimum near the shot: it is 60 even in the rows where the
        // shot itself gets no value.
        QCOMPARE(film.meanHeartRate, std::optional<double>(60.0));
    }

    void filmKeepsMatchShotsAndTheirWindows()
    {
        FilmFixture f;
        f.attribute(Json("p1"));
        const qint64 first = kFilmStart + 30000;
        const qint64 second = kFilmStart + 80000;
        // The first shot has a plain EMG sample at its moment but no stored window. Only the
        // second shot has a window row, so only key 2 may show up in triggerWindows.
        f.db->execute(QStringLiteral("INSERT INTO emg_samples (session_id, timestamp, envelope) VALUES (?, ?, 1)"),
            { Json(kFilmRecording), Json(first) });
        f.db->execute(QStringLiteral("INSERT INTO shot_emg_window (session_id, shot_timestamp, fs, break_index, envelope) "
                                     "VALUES (?, ?, 50, 1, '1,2,3')"),
            { Json(kFilmRecording), Json(second) });
        training::Series sighters;
        // A series of sighters alone drops out of the film, so the match shots are numbered 1 and
        // 2 as if it were not there.
        sighters.sightingShots = { filmShot(kFilmStart + 1000, 0, 9) };
        training::Series match;
        match.shots = { filmShot(first, 1, 10), filmShot(second, -1, 10) };
        match.sightingShots = { filmShot(kFilmStart + 2000, 0, 9) };
        const FilmData film = f.assemble({ sighters, match });
        QCOMPARE(film.series.size(), 1);
        QCOMPARE(film.shots().size(), 2);
        QCOMPARE(film.triggerWindows.keys(), QList<int> { 2 });
        QCOMPARE(film.triggerWindows.value(2).envelope, (QList<double> { 1, 2, 3 }));
        QCOMPARE(film.caption, std::optional<QString>(QStringLiteral("Club  ·  Coach: Vera")));
        QCOMPARE(film.faceRadius, 22.75);
        // Circle of radius 1 on the centre: 22.75 / 1.3, held at 8.
        QCOMPARE(film.zoom, 8.0);
    }

    void seriesTakeTheirFramesInShotOrder_data()
    {
        QTest::addColumn<int>("frameCount");
        QTest::addColumn<int>("seriesIndex");
        QTest::addColumn<QList<int>>("shots");
        // seriesIndex counts from 0 and shots from 1, so index 5 with ten shots a series starts at
        // 5 * 10 + 1 = 51.
        QTest::newRow("first series") << 60 << 0 << QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
        QTest::newRow("sixth series, all frames") << 60 << 5 << QList<int> { 51, 52, 53, 54, 55, 56, 57, 58, 59, 60 };
        QTest::newRow("sixth series, 55 frames") << 55 << 5 << QList<int> { 51, 52, 53, 54, 55 };
        QTest::newRow("sixth series, 50 frames") << 50 << 5 << QList<int> {};
        QTest::newRow("no such series") << 60 << 6 << QList<int> {};
    }

    void seriesTakeTheirFramesInShotOrder()
    {
        QFETCH(int, frameCount);
        QFETCH(int, seriesIndex);
        QFETCH(QList<int>, shots);
        QList<training::Series> series(6);
        for (training::Series& one : series) {
            for (int i = 0; i < 10; ++i) {
                // The ten times repeat in every series, so a frame can only be assigned by
                // counting shots, not by time.
                one.shots.append(filmShot(kFilmStart + i, 0, 10));
            }
            // Sighters are not on the film and take no frame.
            one.sightingShots.append(filmShot(kFilmStart, 0, 10));
        }
        QList<FrameSpec> frames;
        for (int shot = 1; shot <= frameCount; ++shot) {
            frames.append(FrameSpec { shot, 0.0, 5.0, shot });
        }
        QList<int> taken;
        for (const FrameSpec& frame : seriesReviewFrames(frames, series, seriesIndex)) {
            taken.append(*frame.shot);
        }
        QCOMPARE(taken, shots);
    }

    void seriesHeadingCarriesTheHeartRateOfItsWindow()
    {
        const QList<SeriesWindow> windows { { QStringLiteral("a"), 1000, 2000 } };
        // The beats at 999 and 2001 are 120 bpm each; counting them would raise the mean to (120 +
        // 60 + 80 + 120) / 4 = 95. The expected 70 is a mean of rates, since averaging the
        // intervals first gives 60000 / 875, about 69.
        const QList<RrInterval> beats { { 999, 500.0 }, { 1000, 1000.0 }, { 2000, 750.0 }, { 2001, 500.0 } };
        // 60 and 80 bpm at the two inclusive ends.
        const QString rate = seriesAverageHeartRateText(windows, beats, QStringLiteral("a"));
        QCOMPARE(rate, QStringLiteral(" · Avg HR: 70"));
        QCOMPARE(seriesAverageHeartRateText(windows, beats, QStringLiteral("b")), QString());
        QCOMPARE(seriesAverageHeartRateText(windows, { { 3000, 800.0 } }, QStringLiteral("a")), QString());
        // (69.5 + 70.5 + 71.5) / 3 = 70.5, shown as 71. Without focus points the heart rate is
        // dropped as well, even though it was passed in.
        QCOMPARE(seriesCardHeading({ { 0, 69.5 }, { 1, 70.5 }, { 2, 71.5 } }, rate).status, QStringLiteral("Avg Focus: 71% · Avg HR: 70"));
        QCOMPARE(seriesCardHeading({}, rate).status, QStringLiteral("No focus data"));
    }

    void aSingleMissedShotIsNotZoomed()
    {
        FilmFixture f;
        training::Series series;
        // x = 90 lies outside the face radius of 77.75 expected below. No attribution or beats are
        // stored, so windows and rates come back empty rather than failing the load.
        series.shots = { filmShot(kFilmStart + 1000, 90, 0) };
        const FilmData film = f.assemble({ series }, training::EventType::airPistol10m);
        QCOMPARE(film.zoom, 1.0);
        QCOMPARE(film.faceRadius, 77.75);
        QVERIFY(film.focusWindows.isEmpty());
        QVERIFY(film.heartRateAtShot.isEmpty());
    }
};

TARVEX_TEST_MAIN(TestFilmBiometrics)
#include "tst_film_biometrics.moc"
