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
        a.db->execute(QStringLiteral("INSERT INTO biometric_samples (sessionId, playerId, lane, ts, focus) VALUES (?, 'bio-1', 0, ?, 60)"),
            { Json(rec), Json(kFileT0 + 5000) });
        const qint64 times[] = { kFileT0 - 60000, kFileT0 + 10000, kFileT0 - 61000 };
        for (qint64 t : times) {
            a.db->execute(QStringLiteral("INSERT INTO focus_samples (session_id, series_id, timestamp, focus, distraction, "
                                         "blink_detected, alpha) VALUES (?, 'ser-bio', ?, 61.236, 10, 1, 0.123456)"),
                { Json(rec), Json(t) });
        }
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
        QVERIFY(!bio.contains("rpeaks"));
        QCOMPARE(session["series"][0]["shots"][0]["focusLevel"].get<double>(), 72.5);

        // Into a fresh home.
        BiometricHome b;
        test::LogCapture log;
        QVERIFY(!finished(b.files->importPlayerData(document)).startsWith(QLatin1String("Error")));
        QCOMPARE(b.sql(QStringLiteral("SELECT COUNT(*), MIN(focus) FROM focus_samples WHERE session_id = 's-bio'")),
            QStringLiteral("2|61.24"));
        QCOMPARE(b.sql(QStringLiteral("SELECT COUNT(*) FROM shot_ecg_window WHERE session_id = 's-bio'")), QStringLiteral("1"));
        // The import fills the shots' focus from the imported focus rows.
        QCOMPARE(b.sql(QStringLiteral("SELECT COUNT(*) FROM shots WHERE shotIndex = 0 AND focus_level IS NOT NULL")), QStringLiteral("1"));
    }

    void theSectionsNumberRules()
    {
        SessionBiometricsBundle bundle;
        QVERIFY(!biometricsSectionFromBundle(bundle));
        bundle.ecgRows.append(Json { { "timestamp", 5 }, { "bpm", std::numeric_limits<double>::quiet_NaN() }, { "quality", 0.456 } });
        bundle.rpeakRows.append(Json { { "timestamp", 5 }, { "sample_time", 9 }, { "rr_ms", std::numeric_limits<double>::infinity() } });
        const Json section = *biometricsSectionFromBundle(bundle);
        QCOMPARE(QString::fromStdString(section["ecgSamples"].dump()),
            QStringLiteral(R"({"seriesId":[null],"timestamp":[5],"bpm":[null],"quality":[0.46]})"));
        QCOMPARE(QString::fromStdString(section["rpeaks"]["rrMs"].dump()), QStringLiteral("[null]"));
        const SessionBiometricsBundle cut = filterBundleByTime(bundle, 6, 10);
        QVERIFY(!biometricsSectionFromBundle(cut));
    }
};

TARVEX_TEST_GUILESS_MAIN(TestPlayerFileBiometrics)
#include "tst_player_file_biometrics.moc"
