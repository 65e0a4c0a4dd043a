/*
 * Follows the biometrics of a session through the player file, out of one database and into
 * another. BiometricHome swaps in a PlayerFileService that knows the headband's tables; tests
 * import a player through it, insert recording rows with db, and read results from the database
 * file with sql. A recording has its own id at first, while imported rows are stored under the
 * session's id, which is why the queries after an import ask for s-bio. The failure test makes a
 * trigger refuse one row, and the last test converts bundles in memory without a database.
 */
#include "biometrics/data/player_file_section.h"
#include "biometrics/data/shot_biometric_columns.h"
#include "players/tests/players_test_home.h"
#include "storage/database.h"
#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_runner.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace tarvex;
using namespace tarvex::biometrics;
using tarvex::players::test::finished;
using tarvex::players::test::PlayersTestHome;

namespace
{

// 2024-05-01T10:00:00.000 in the tests' UTC.
const qint64 kFileT0 = 1714557600000;

// One player with one session of thirty minutes and two shots, at 10 s and 40 s. Both shots have a
// null focusLevel and the session has no biometrics key, so a value found later was put there by a
// test or by the import.
Json playerFile()
{
    return Json::parse(R"({"exportVersion":"2.1","exportDate":"2024-05-02T10:00:00.000",
        "player":{"id":"bio-1","name":"Band Wearer","age":30,"eventType":"airRifle10m","gender":"female","pin":"",
          "createdAt":"2024-01-01T10:00:00.000","updatedAt":"2024-05-01T10:00:00.000","lastActive":"2024-05-01T10:00:00.000"},
        "playerEvents":[{"eventType":"airRifle10m","isPrimary":true,"bestScore":0,"avgScore":0,"totalSessions":1,"lastUsedAt":null}],
        "sessions":[{"id":"s-bio","playerId":"bio-1","matchType":"MatchMode.practice","targetType":"TargetType.airRifle",
          "status":"complete","totalScore":20,"totalDecimalScore":20.4,"startTime":"2024-05-01T10:00:00.000",
          "lastUpdated":"2024-05-01T10:30:00.000","duration":1800,"includedPrepTime":false,"includedSightingTime":false,
          "currentPhase":"MatchPhase.complete","remainingTime":0,"shotsRemaining":0,"isPaused":false,
          "series":[{"id":"ser-bio","sessionId":"s-bio","index":0,"totalScore":20,"decimalTotalScore":20.4,"isComplete":true,
            "startTime":"2024-05-01T10:00:00.000","endTime":"2024-05-01T10:01:00.000",
            "shots":[{"x":1,"y":1,"score":10,"decimalScore":10.2,"timestamp":"2024-05-01T10:00:10.000","isInnerTen":false,
                      "type":"ShotType.match","index":0,"focusLevel":null,"eyeBlinkDetected":false},
                     {"x":1,"y":1,"score":10,"decimalScore":10.2,"timestamp":"2024-05-01T10:00:40.000","isInnerTen":false,
                      "type":"ShotType.match","index":1,"focusLevel":null,"eyeBlinkDetected":false}],
            "sightingShots":[]}]}]})");
}

struct BiometricHome : PlayersTestHome {
    BiometricHome()
    {
        // Replaces the inherited files service. The base constructor has already run, so helper,
        // players and store exist to be handed over.
        files = std::make_unique<players::PlayerFileService>(
            *helper, *players, *store, std::make_shared<HeadbandPlayerFileBiometrics>(helper.get()));
    }
    QString sql(const QString& query) { return test::sqliteRead(home.filePath(QStringLiteral("tarvex.db")), query); }
};

} // namespace

class TestPlayerFileBiometrics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSessionsRecordingTravelsInThePlayerFile()
    {
        BiometricHome a;
        QVERIFY(!finished(a.files->importPlayerData(playerFile())).startsWith(QLatin1String("Error")));
        // The recording of the session, one row a minute before it and one well outside.
        const QString rec = QStringLiteral("ctrl_solo_1");
        // This is the one row that names bio-1 for the recording; the inserts below give no
        // player.
        a.db->execute(QStringLiteral("INSERT INTO biometric_samples (sessionId, playerId, lane, ts, focus) VALUES (?, 'bio-1', 0, ?, 60)"),
            { Json(rec), Json(kFileT0 + 5000) });
        // A minute of lead-in is exported and 61 s is not, so two of the three rows are expected
        // in the file.
        const qint64 times[] = { kFileT0 - 60000, kFileT0 + 10000, kFileT0 - 61000 };
        for (qint64 t : times) {
            // More decimals than the file keeps: 61.236 comes out as 61.24 and alpha 0.123456 as
            // 0.1235.
            a.db->execute(QStringLiteral("INSERT INTO focus_samples (session_id, series_id, timestamp, focus, distraction, "
                                         "blink_detected, alpha) VALUES (?, 'ser-bio', ?, 61.236, 10, 1, 0.123456)"),
                { Json(rec), Json(t) });
        }
        // A missing bpm must stay in its column as null, because the columns are parallel arrays
        // and a dropped entry would shift the later ones.
        a.db->execute(QStringLiteral("INSERT INTO ecg_samples (session_id, timestamp, bpm, quality) VALUES (?, ?, NULL, 0.9)"),
            { Json(rec), Json(kFileT0 + 10000) });
        a.db->execute(QStringLiteral("INSERT INTO shot_ecg_window (session_id, shot_timestamp, fs, break_index, samples) "
                                     "VALUES (?, ?, 50, 500, '0.100,0.200')"),
            { Json(rec), Json(kFileT0 + 10000) });
        training::Shot first;
        first.index = 0;
        first.timestamp = QDateTime::fromMSecsSinceEpoch(kFileT0 + 10000);
        first.focusLevel = 72.5;
        saveShotBiometrics(*a.db, QStringLiteral("s-bio"), { first });

        const std::optional<players::Player> player = finished(a.players->getPlayerWithEvents(QStringLiteral("bio-1")));
        QVERIFY(player);
        const Json document = finished(a.files->buildPlayerExportMap(*player));
        const Json& session = document["sessions"][0];
        QVERIFY(session.contains("biometrics"));
        const Json& bio = session["biometrics"];
        QCOMPARE(QString::fromStdString(bio["focusSamples"]["timestamp"].dump()),
            QStringLiteral("[%1,%2]").arg(kFileT0 - 60000).arg(kFileT0 + 10000));
        QCOMPARE(QString::fromStdString(bio["focusSamples"]["focus"].dump()), QStringLiteral("[61.24,61.24]"));
        QCOMPARE(QString::fromStdString(bio["focusSamples"]["alpha"].dump()), QStringLiteral("[0.1235,0.1235]"));
        QCOMPARE(QString::fromStdString(bio["ecgSamples"]["bpm"].dump()), QStringLiteral("[null]"));
        QCOMPARE(QString::fromStdString(bio["shotEcgWindows"][0]["samples"].dump()), QStringLiteral("\"0.100,0.200\""));
        // No R-peaks were stored, and a stream without rows leaves out its key instead of writing
        // empty columns.
        QVERIFY(!bio.contains("rpeaks"));
        QCOMPARE(session["series"][0]["shots"][0]["focusLevel"].get<double>(), 72.5);

        // Into a fresh home.
        BiometricHome b;
        test::LogCapture log;
        QVERIFY(!finished(b.files->importPlayerData(document)).startsWith(QLatin1String("Error")));
        // The second database receives the rounded numbers, so its minimum is 61.24 and not
        // 61.236.
        QCOMPARE(b.sql(QStringLiteral("SELECT COUNT(*), MIN(focus) FROM focus_samples WHERE session_id = 's-bio'")),
            QStringLiteral("2|61.24"));
        QCOMPARE(b.sql(QStringLiteral("SELECT COUNT(*) FROM shot_ecg_window WHERE session_id = 's-bio'")), QStringLiteral("1"));
        // The import fills the shots' focus from the imported focus rows.
        QCOMPARE(b.sql(QStringLiteral("SELECT COUNT(*) FROM shots WHERE shotIndex = 0 AND focus_level IS NOT NULL")), QStringLiteral("1"));
    }

    void aStreamCutShortByAFailedWriteIsNotKept_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<qint64>("refused");
        QTest::addColumn<QString>("kept");
        // Rows of focus_samples | ecg_samples | biometric_samples for the session afterwards.
        QTest::newRow("nothing refused") << QString() << qint64(0) << QStringLiteral("3|2|2");
        QTest::newRow("third focus sample")
            << QStringLiteral("focus_samples") << kFileT0 + 70000 << QStringLiteral("0|0|0");
        // The focus stream was complete before this one started and stays. Tables written after
        // the failed stream stay empty, hence 0 markers.
        QTest::newRow("second ECG sample")
            << QStringLiteral("ecg_samples") << kFileT0 + 70000 << QStringLiteral("3|0|0");
        // The document holds no markers, so the import derives them: samples at 0, 1 and 70 s give
        // two, and the one at 70 s is refused here.
        QTest::newRow("second sample marker")
            << QStringLiteral("biometric_samples") << kFileT0 + 70000 << QStringLiteral("3|2|0");
    }

    // A write the database refuses half-way through a stream (a full disk) leaves none of that stream:
    // a stream is only written where its table holds nothing of the session, so a part of one kept
    // would stand for the whole at every later import.
    void aStreamCutShortByAFailedWriteIsNotKept()
    {
        QFETCH(QString, table);
        QFETCH(qint64, refused);
        QFETCH(QString, kept);
        BiometricHome home;
        if (!table.isEmpty()) {
            // biometric_samples names its time column ts, unlike the other two tables.
            const QString column = table == QLatin1String("biometric_samples") ? QStringLiteral("ts")
                                                                               : QStringLiteral("timestamp");
            // RAISE(ABORT) undoes just the failing insert and leaves earlier rows of the stream in
            // place, so their removal is the work of the import. The values go in as text because
            // a trigger cannot hold bound parameters.
            home.db->execute(QStringLiteral("CREATE TRIGGER refused BEFORE INSERT ON %1 WHEN NEW.%2 = %3 "
                                            "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                                 .arg(table, column)
                                 .arg(refused));
        }
        Json document = playerFile();
        document["sessions"][0]["biometrics"] = Json {
            { "focusSamples",
                Json { { "timestamp", Json::array({ kFileT0, kFileT0 + 1000, kFileT0 + 70000 }) },
                    { "focus", Json::array({ 50.0, 60.0, 70.0 }) },
                    { "distraction", Json::array({ 1.0, 1.0, 1.0 }) } } },
            { "ecgSamples",
                Json { { "timestamp", Json::array({ kFileT0, kFileT0 + 70000 }) },
                    { "bpm", Json::array({ 60.0, 61.0 }) }, { "quality", Json::array({ 0.9, 0.9 }) } } },
        };
        test::LogCapture log;
        const QString message = finished(home.files->importPlayerData(document));
        // Losing a stream does not fail the import: the player, sessions and shots still count as
        // imported, and the trouble goes to the log.
        QCOMPARE(message, QStringLiteral("Player Band Wearer imported successfully."));
        QCOMPARE(
            home.sql(QStringLiteral("SELECT (SELECT COUNT(*) FROM focus_samples WHERE session_id = 's-bio'), "
                                    "(SELECT COUNT(*) FROM ecg_samples WHERE session_id = 's-bio'), "
                                    "(SELECT COUNT(*) FROM biometric_samples WHERE sessionId = 's-bio')")),
            kept);
        QCOMPARE(
            log.contains(QStringLiteral("Import: biometrics failed for session s-bio: ")), !table.isEmpty());
    }

    void theSectionsNumberRules()
    {
        SessionBiometricsBundle bundle;
        QVERIFY(!biometricsSectionFromBundle(bundle));
        // JSON has no NaN or infinity, so both are written as null, while 0.456 is rounded to
        // 0.46. The row has no series id, which still yields a seriesId column holding null.
        bundle.ecgRows.append(Json { { "timestamp", 5 }, { "bpm", std::numeric_limits<double>::quiet_NaN() }, { "quality", 0.456 } });
        bundle.rpeakRows.append(Json { { "timestamp", 5 }, { "sample_time", 9 }, { "rr_ms", std::numeric_limits<double>::infinity() } });
        const Json section = *biometricsSectionFromBundle(bundle);
        QCOMPARE(QString::fromStdString(section["ecgSamples"].dump()),
            QStringLiteral(R"({"seriesId":[null],"timestamp":[5],"bpm":[null],"quality":[0.46]})"));
        QCOMPARE(QString::fromStdString(section["rpeaks"]["rrMs"].dump()), QStringLiteral("[null]"));
        // Both rows have timestamp 5, outside 6 to 10. The R-peak's sample_time of 9 lies inside
        // but does not save it, so nothing is left and there is no section.
        const SessionBiometricsBundle cut = filterBundleByTime(bundle, 6, 10);
        QVERIFY(!biometricsSectionFromBundle(cut));
    }
};

TARVEX_TEST_GUILESS_MAIN(TestPlayerFileBiometrics)
#include "tst_player_file_biometrics.moc"
