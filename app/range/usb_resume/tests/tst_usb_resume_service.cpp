/*
 * Drives the resume of a competition from a backup drive against a real database, controller and
 * fake targets, then checks what reached the database, lanes, timer, publishing and backup. One
 * rig builds the first machine's state, writes the drive folder and deletes the competition
 * locally; each test adds the drive files it needs and calls either the whole resume or a single
 * restore step. The data functions hold one row per case, with the expected message, time or
 * address beside the input. The rig's clock is a plain value that the service reads through a
 * callback, so elapsed time can be computed exactly.
 */
#include "competition/exchange/competition_file.h"
#include "competition/exchange/competition_file_service.h"
#include "range/controller/relay_resume.h"
#include "range/controller/tests/comp_session_fixture.h"
#include "range/controller/timer_service.h"
#include "range/usb_resume/usb_resume_service.h"
#include "target/range_shot_parser.h"
#include "shell/live_publishing_control.h"
#include "storage/database.h"
#include "range/usb_backup/usb_backup_service.h"
#include "tests/support/log_capture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::range::usb_backup::ResumeStage;
using tarvex::test::FakeTarget;
using tarvex::training::MatchPhase;

namespace
{

// Base of the shot times. Shot n is stamped n seconds later, so shot 4 carries 1766000004000 in
// the database, on the drive and on the target alike.
constexpr qint64 kResumeShotMs = 1766000000000;

// The live results publishing as the resume sees it.
class RecordingPublishing : public tarvex::shell::LivePublishingControl
{
public:
    bool isLivePublishingEnabled() const override { return enabled; }
    std::optional<QString> baseUrl() const override { return url; }
    std::optional<QString> authToken() const override { return token; }
    int queuedWriteCount() const override { return 0; }
    // Address and token are replaced together. Passing no token clears the one held before, which
    // is how the tests see that a token was not carried over to another address.
    void configureLivePublishing(const QString& baseUrl, std::optional<QString> authToken) override
    {
        url = baseUrl;
        token = std::move(authToken);
    }
    void setLivePublishingEnabled(bool on) override { enabled = on; }

    // Starts off, so a test that finds it on knows the resume reached the call that sets it.
    bool enabled = false;
    std::optional<QString> url;
    std::optional<QString> token;
};

// An existing file is truncated first. The file closes when the helper returns, so the service can
// read it straight away. A failed open marks the test as failed but leaves only this helper, not
// the calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives the bytes for a data column, where the file itself is written later by the test body.
QByteArray jsonText(const Json& json)
{
    return QByteArray::fromStdString(json.dump());
}

void writeJson(const QString& path, const Json& json)
{
    writeFile(path, QByteArray::fromStdString(json.dump(2)));
}

// A controller whose competition (an active relay) went onto a drive folder and then left this
// machine's database, and the resume over them.
struct ResumeRig {
    // Runs after the members have been built, so the fixture, its session and the relay resume
    // already exist when the service's parts point at them.
    ResumeRig()
    {
        // The running relay is set on the fixture's copy and in the stored row, so that the two
        // agree when the competition is exported.
        f.relay.status = comp::RelayStatus::active;
        f.relay.startedAt = QDateTime::currentDateTime();
        f.db().update(QStringLiteral("relays"), comp::relayToMap(f.relay), QStringLiteral("id = ?"),
            { Json(f.relay.id) });
        // Lane 1 alone gets shots, numbered 1 to 3. These are the ones the competition file will
        // hold; later numbers have to come from the drive's table or the target.
        lane1 = f.entrant(1);
        lane2 = f.entrant(2);
        for (int n = 1; n <= 3; ++n) {
            storeShot(*lane1.id, n);
        }
        // The folder sits where a backup puts it, drive, marker folder, competition id, because
        // the service finds the drive's root by cutting the path at that marker.
        drive = volumes.path() + QStringLiteral("/PEN");
        folder = drive + QStringLiteral("/Tarvex/") + f.competition.id;
        QDir().mkpath(folder);
        UsbResumeParts parts;
        parts.repository = f.base.competitionRepo.get();
        // The callbacks capture this rig and are asked again at each use, so the rig must stay
        // where it was built for as long as the service lives.
        parts.controller = [this] { return &f.controller(); };
        parts.session = [this] { return f.session.get(); };
        parts.relayResume = [this] { return &relayResume; };
        parts.publishing = &publishing;
        parts.timer = &timer;
        parts.clockMs = [this] { return nowMs; };
        service = std::make_unique<UsbResumeService>(std::move(parts));
    }

    // Stores a shot directly in the database, past the session, so no lane or target hears of it.
    void storeShot(qint64 assignment, int number)
    {
        comp::CompShot shot;
        shot.assignmentId = assignment;
        shot.shotNumber = number;
        shot.seriesNumber = 1;
        // Where lane 1's target recorded the shot of that number (the stored y runs upwards), and its
        // score there.
        shot.x = number * 0.1;
        shot.y = -0.2;
        shot.decimalScore = scoreAt(shot.x);
        shot.score = std::floor(shot.decimalScore);
        shot.timestamp = QDateTime::fromMSecsSinceEpoch(kResumeShotMs + number * 1000);
        f.db().insert(QStringLiteral("comp_shots"), comp::compShotToMap(shot));
    }

    // The competition file and sync_meta.json on the drive; then the competition leaves this machine.
    void exportAndForget(bool withMeta = true)
    {
        // Built by the same exporter and encoder the service's own backup sources use, so the
        // import reads a file in the real format.
        comp::CompetitionFileService files(*f.base.competitionRepo);
        const auto document = run(files.buildCompetitionDocument(f.competition, true));
        writeFile(folder + QStringLiteral("/competition_state.txc"),
            comp::encodeCompetitionFile(document->value.value_or(Json::object())));
        if (withMeta) {
            writeJson(folder + QStringLiteral("/sync_meta.json"),
                Json { { "competitionId", f.competition.id }, { "competitionName", "Autumn Cup" } });
        }
        // Taken before the delete, because the rows are gone afterwards. The test compares it with
        // the ids found after the import.
        assignmentIds = f.sql(QStringLiteral("SELECT group_concat(id) FROM player_assignments"));
        // The rest of the test proves something only if nothing is left locally: otherwise a row
        // found after the resume could be an old one instead of an imported one.
        QVERIFY(run(f.base.competitionRepo->deleteCompetition(f.competition.id))->value.value_or(false));
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM competitions")), QStringLiteral("0"));
    }

    // usb_shots rows as the backup writes them.
    void writeLiveShots(const QList<Json>& rows)
    {
        // The connection belongs to this helper and ends with it, before the service opens the
        // same file.
        tarvex::storage::Database db(folder + QStringLiteral("/live_shots.db"), false);
        db.execute(QStringLiteral(
            "CREATE TABLE usb_shots (id INTEGER PRIMARY KEY AUTOINCREMENT, laneNumber INTEGER NOT NULL, "
            "assignmentId TEXT, shotNumber INTEGER NOT NULL, seriesNumber INTEGER NOT NULL, x REAL, y REAL, "
            "score REAL, decimalScore REAL, isInnerTen INTEGER DEFAULT 0, isSighter INTEGER DEFAULT 0, "
            "isVoided INTEGER DEFAULT 0, timestamp INTEGER NOT NULL)"));
        for (const Json& row : rows) {
            db.insert(QStringLiteral("usb_shots"), row);
        }
    }

    // Scores with the target's own parser at the target's y of 0.2, so stored, drive and target
    // versions of one shot number carry the same score.
    static double scoreAt(double x)
    {
        return tarvex::target::shotFromJsonWithEventType(
            Json { { "x", x }, { "y", 0.2 } }, tarvex::training::EventType::airRifle10m, 0)
            .decimalScore;
    }

    // The assignment id is passed as JSON so that a test can also write an empty or non-numeric
    // one. Inner ten and sighter are left out and fall to the table's default of 0.
    Json liveShot(const Json& assignmentId, int number, int voided = 0)
    {
        // Position, score and time follow the same formula as the stored and recorded shots:
        // number 4 gives x 0.4, y -0.2 and a time 4 seconds after the base.
        const double score = scoreAt(0.1 * number);
        return Json { { "laneNumber", 1 }, { "assignmentId", assignmentId }, { "shotNumber", number },
            { "seriesNumber", 1 }, { "x", 0.1 * number }, { "y", -0.2 }, { "score", std::floor(score) },
            { "decimalScore", score }, { "isVoided", voided }, { "timestamp", kResumeShotMs + number * 1000 } };
    }

    // True only if the task finished and itself returned true. A resume that never completes
    // therefore counts as a failure as well.
    bool resume(UsbResumeChoices choices = {})
    {
        const auto done = run(service->resumeFromUsb(folder, choices), 20000);
        return done->done && done->value.value_or(false);
    }

    // The shot numbers of one assignment as text such as "1,2,3". The inner query sorts the rows
    // before they are joined, and a number stored twice would show up twice.
    QString shotNumbers(qint64 assignment)
    {
        return f.sql(QStringLiteral("SELECT group_concat(shotNumber) FROM (SELECT shotNumber FROM comp_shots "
                                    "WHERE assignmentId = %1 ORDER BY shotNumber)")
                         .arg(assignment));
    }

    // Declared first because the relay resume below is built from its controller, session and
    // repository; members are created in this order and destroyed in the reverse one.
    CompSessionFixture f;
    RelayResume relayResume { f.controller(), *f.session, f.base.competitionRepo.get() };
    TimerService timer;
    RecordingPublishing publishing;
    QTemporaryDir volumes;
    // Read once and then left alone, so the service's clock stands still during a test unless the
    // test sets another time.
    qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    Assignment lane1;
    Assignment lane2;
    QString drive;
    QString folder;
    QString assignmentIds;
    // Last, so it is destroyed first, while the timer, publishing and relay resume it was given
    // still exist.
    std::unique_ptr<UsbResumeService> service;
};

} // namespace

// Each test builds its own rig, so database, drive folder and controller start fresh for every
// data row. Tests of a single step call that step directly and need no imported competition.
class tst_UsbResumeService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resumesTheRangeFromTheDrive()
    {
        ResumeRig r;
        // The first machine loaded the relay onto lane 1's target, which holds every shot; the sixth
        // reached neither the file nor the drive's table. Then that machine went down.
        FakeTarget& target = r.f.blackBoxTarget(1, 2);
        // Lane 1 has to be live before the shots are recorded, since the later resume relies on
        // the target already holding this competition's session.
        QCOMPARE(r.f.load({ r.lane1 }).liveLanes, QList<int> { 1 });
        QVERIFY(run(r.f.session->setTargetPhase(QStringLiteral("MATCH"), 1))->done);
        // The target keeps all six, while the database holds only 1 to 3. Its y is 0.2 where the
        // stored rows have -0.2.
        for (int n = 1; n <= 6; ++n) {
            target.recordBlackBoxShot(0.1 * n, 0.2, kResumeShotMs + n * 1000);
        }
        // Sockets are closed before the resume, because a lane whose address still has a socket is
        // reported as connected without any new attempt.
        r.f.controller().links().closeAllTargetSockets();
        r.f.controller().clearCompetitionContext();
        r.exportAndForget();
        // As text, the way the table's assignment column holds it; the service turns it back into
        // a number.
        const QString lane1Id = QString::number(*r.lane1.id);
        r.writeLiveShots({ r.liveShot(lane1Id.toStdString(), 3), r.liveShot(lane1Id.toStdString(), 4),
            r.liveShot(lane1Id.toStdString(), 5), r.liveShot(lane1Id.toStdString(), 7, 1), r.liveShot("", 8),
            r.liveShot("lane", 9) });
        // Lane 1 names the running target. Lane 3 has no address, so no attempt is made for it,
        // yet it still counts in the total of three.
        writeJson(r.folder + QStringLiteral("/connection_map.json"),
            Json { { "lanes",
                Json { { "1", Json { { "ip", ControllerFixture::keyOf(target) } } },
                    // Nothing listens there.
                    { "2", Json { { "ip", "127.0.0.3:1" } } }, { "3", Json { { "name", "LANE003" } } } } } });
        // Five minutes were left at a save two minutes before the rig's clock: 300000 - 120000 =
        // 180000 ms should remain.
        writeJson(r.folder + QStringLiteral("/timer_state.json"),
            Json { { "globalPhase", "match" }, { "timerRunning", true }, { "timerPaused", false },
                { "remainingMs", 300000 }, { "totalMs", 3000000 }, { "savedAt", r.nowMs - 120000 } });
        writeJson(r.folder + QStringLiteral("/tv_config.json"),
            Json { { "tvDisplays",
                Json::array({ Json { { "name", "Hall" } }, Json { { "name", "Foyer" } } }) } });

        // The signal also fires when only the message changes, so a stage is noted only when it
        // differs from the last one. The list then shows the order of stages without repeats.
        QList<QString> stages;
        QObject::connect(r.service.get(), &UsbResumeService::changed, r.service.get(), [&] {
            const QString name
                = r.service->stage() ? tarvex::range::usb_backup::resumeStageText(*r.service->stage()) : QString();
            if (stages.isEmpty() || stages.last() != name) {
                stages.append(name);
            }
        });
        tarvex::test::LogCapture log;
        QVERIFY(r.resume());

        QCOMPARE(stages,
            (QList<QString> { "ResumeStage.importing", "ResumeStage.connecting", "ResumeStage.reconciling",
                "ResumeStage.resumingServices", "ResumeStage.complete" }));
        QCOMPARE(r.service->message(), QStringLiteral("Competition resumed successfully"));
        // The file's ids: the target's and the drive's rows still name them.
        QCOMPARE(r.f.sql(QStringLiteral("SELECT group_concat(id) FROM player_assignments")), r.assignmentIds);
        QCOMPARE(r.f.sql(QStringLiteral("SELECT id || ':' || status FROM competitions")),
            r.f.competition.id + QStringLiteral(":active"));
        QVERIFY(
            log.contains(QStringLiteral("[UsbImport] Imported: Autumn Cup — 1 events, 2 players, 1 relays, "
                                        "2 assignments, 3 shots")));
        // 4 and 5 from the drive's table, 6 from the target; the duplicate, the voided and the unnamed not.
        QVERIFY(log.contains(QStringLiteral("[UsbResume] Imported 2 additional shots from live_shots.db")));
        QCOMPARE(r.shotNumbers(*r.lane1.id), QStringLiteral("1,2,3,4,5,6"));
        // One of three: lane 2 is refused and lane 3 has no address. Neither stops the resume.
        QVERIFY(log.contains(QStringLiteral("[UsbResume] Connected 1/3 targets")));
        QVERIFY(r.f.controller().competitionContext().active);
        QCOMPARE(r.f.controller().competitionContext().relay->id, r.f.relay.id);
        // The target took the resumed competition as the one it holds: the file's ids.
        QCOMPARE(target.receivedCommands(QStringLiteral("SET_COMP")).size(), 2);
        QVERIFY(log.contains(QStringLiteral("[CompSession] Lane 1 resumed")));
        // Six shots on the lane: three from the file, two from the drive's table and one recovered
        // from the target.
        QCOMPARE(r.f.lanes().getLane(1)->matchShots.size(), std::size_t(6));
        // Three minutes left of the five saved two minutes ago.
        QVERIFY(r.timer.state().isRunning);
        QCOMPARE(r.timer.state().phase, MatchPhase::match);
        // The service's clock stands still but the timer itself runs in real time, so up to two
        // seconds of difference are allowed.
        QVERIFY(qAbs(r.timer.state().remaining.count() - 180000) < 2000);
        QVERIFY(log.contains(QStringLiteral("[UsbResume] Timer resumed: 3m remaining")));
        QCOMPARE(r.f.controller().savedTvConfigs().size(), std::size_t(2));
        QVERIFY(log.contains(QStringLiteral("[UsbResume] Resume complete: Autumn Cup")));
    }

    void badDriveFilesFailTheResume_data()
    {
        // The bytes column has two special values: "-" removes the file, and empty bytes cut the
        // exported file in half. Other bytes replace the file as they are.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logLine");
        // Encoded properly, so that the version number is what gets the file refused and not its
        // format.
        const QByteArray newer = tarvex::competition::encodeCompetitionFile(
            Json { { "version", 2 }, { "competition", Json { { "id", "c" }, { "name", "Later" } } } });
        QTest::newRow("a newer version")
            << "competition_state.txc" << newer << "Failed to import competition from USB"
            << "[UsbImport] File version 2 > supported 1";
        // Only the start of the log line is given, because the text after it comes from the reader
        // that rejects the file.
        QTest::newRow("a truncated file")
            << "competition_state.txc" << QByteArray() << "Failed to import competition from USB"
            << "[UsbImport] Error: ";
        QTest::newRow("no competition file")
            << "competition_state.txc" << QByteArray("-") << "Failed to import competition from USB"
            << "[UsbResume] No competition_state.txc found";
        // Here the screen shows the text of the exception itself, since the resume passes it on. A
        // refused competition file instead gives one fixed message, with the cause only in the
        // log.
        QTest::newRow("sync_meta.json not JSON")
            << "sync_meta.json" << QByteArray("{\"competitionId\": ") << "sync_meta.json is not a JSON object"
            << "[UsbResume] Resume failed: sync_meta.json is not a JSON object";
        QTest::newRow("connection_map.json not JSON")
            << "connection_map.json" << QByteArray("[1, 2") << "connection_map.json is not a JSON object"
            << "[UsbResume] Resume failed: connection_map.json";
        // One object of distinct keys, refused before its tree is built (built, about a minute).
        QByteArray wide = R"({"lanes":{)";
        for (int i = 0; i < 200000; ++i) {
            // Each entry adds a new key with an empty object. The 200000 of them make about 2.3
            // MB, well below the file size limit, so it is the member limit that refuses the file.
            wide += (i > 0 ? ",\"" : "\"") + QByteArray::number(i) + "\":{}";
        }
        wide += "}}";
        QTest::newRow("connection_map.json of too many lanes")
            << "connection_map.json" << wide << "connection_map.json holds an object of more than 1024 members"
            << "[UsbResume] Resume failed: connection_map.json holds an object of more than 1024 members";
    }

    void badDriveFilesFailTheResume()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(QString, logLine);
        ResumeRig r;
        r.exportAndForget();
        const QString path = r.folder + QLatin1Char('/') + file;
        if (bytes == "-") {
            QVERIFY(QFile::remove(path));
        } else if (bytes.isEmpty()) {
            // Cut in the middle, as a pulled drive might leave an older copy.
            QFile whole(path);
            QVERIFY(whole.open(QIODevice::ReadOnly));
            const QByteArray all = whole.readAll();
            whole.close();
            writeFile(path, all.left(all.size() / 2));
        } else {
            writeFile(path, bytes);
        }
        // Counted after the competition was deleted and before the resume, so equal counts later
        // mean that a refused file left no partial import behind.
        const QString before = r.f.sql(QStringLiteral("SELECT (SELECT COUNT(*) FROM competitions) || ',' || "
                                                      "(SELECT COUNT(*) FROM comp_shots)"));
        tarvex::test::LogCapture log;
        QVERIFY(!r.resume());
        // Both kinds of failure, a refused import and a thrown error, must end in this one stage.
        QCOMPARE(r.service->stage(), std::optional(ResumeStage::failed));
        QCOMPARE(r.service->message(), message);
        QVERIFY2(log.contains(logLine), qPrintable(log.lines().join(QLatin1Char('\n'))));
        // Compared for the competition file alone. The connection map is read after the import, so
        // by then the competition is rightly in the database and the counts have changed.
        if (file == QStringLiteral("competition_state.txc")) {
            QCOMPARE(r.f.sql(QStringLiteral("SELECT (SELECT COUNT(*) FROM competitions) || ',' || "
                                            "(SELECT COUNT(*) FROM comp_shots)")),
                before);
        }
    }

    void aLocalCopyIsReplacedOnlyWhenTheOperatorSaysSo_data()
    {
        // Both rows start from the same data, a file with shots 1 to 3 and a local copy with 1 to
        // 4, and differ only in the operator's answer.
        QTest::addColumn<bool>("replace");
        QTest::newRow("kept, the drive's records join it") << false;
        QTest::newRow("replaced") << true;
    }

    void aLocalCopyIsReplacedOnlyWhenTheOperatorSaysSo()
    {
        QFETCH(bool, replace);
        ResumeRig r;
        // Exported without deleting the local copy, and before the fourth shot is stored, so the
        // file cannot contain that shot.
        comp::CompetitionFileService files(*r.f.base.competitionRepo);
        const auto document = run(files.buildCompetitionDocument(r.f.competition, true));
        writeFile(r.folder + QStringLiteral("/competition_state.txc"),
            comp::encodeCompetitionFile(document->value.value_or(Json::object())));
        writeJson(
            r.folder + QStringLiteral("/sync_meta.json"), Json { { "competitionId", r.f.competition.id } });
        // Only this machine has a fourth shot.
        r.storeShot(*r.lane1.id, 4);
        // Asking changes nothing. It tells the operator that a local copy exists, which is what
        // makes the choice below necessary.
        const auto questions = run(r.service->questionsFor(r.folder));
        QVERIFY(questions->value->existsLocally);

        UsbResumeChoices choices;
        choices.replaceLocalCopy = replace;
        tarvex::test::LogCapture log;
        const auto imported = run(r.service->importCompetitionFromUsb(r.folder, choices));
        // The outer optional says whether the task gave a result, the inner one whether a
        // competition was imported; value_or folds the two into one.
        QCOMPARE(imported->value.value_or(std::nullopt), std::optional(r.f.competition.id));
        // Kept, the file's 1 to 3 meet the same numbers already here and shot 4 stays. Replaced,
        // the local rows go first and only the file's three come back.
        QCOMPARE(r.shotNumbers(*r.lane1.id), replace ? QStringLiteral("1,2,3") : QStringLiteral("1,2,3,4"));
        QCOMPARE(
            log.contains(QStringLiteral("[UsbResume] Deleted existing competition: ") + r.f.competition.id),
            replace);
    }

    void restoresTheTimerAsItWasSaved_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<qint64>("remainingMs");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("logLine");
        // The time the rig's clock is set to, so each expected remainder can be worked out by hand
        // from the saved values.
        const qint64 now = 1766000000000;
        QTest::newRow("running, two of five minutes gone")
            << jsonText(Json { { "globalPhase", "match" }, { "timerRunning", true },
                   { "remainingMs", 300000 }, { "totalMs", 600000 }, { "savedAt", now - 120000 } })
            << qint64(180000) << false << int(MatchPhase::match) << "[UsbResume] Timer resumed: 3m remaining";
        // The two minutes since the save do not count while paused: all 300000 ms stay.
        QTest::newRow("paused keeps its time") << jsonText(
            Json { { "globalPhase", "sighting" }, { "timerRunning", true }, { "timerPaused", true },
                { "remainingMs", 300000 }, { "totalMs", 600000 }, { "savedAt", now - 120000 } })
                                               << qint64(300000) << true << int(MatchPhase::sighting)
                                               << "[UsbResume] Timer restored paused: 5m remaining";
        // 60000 - 120000 is below zero and is held at 0. No log line is expected, because the
        // resumed message needs time left and the timer is not paused.
        QTest::newRow("longer gone than it had left")
            << jsonText(Json { { "globalPhase", "match" }, { "timerRunning", true }, { "remainingMs", 60000 },
                   { "totalMs", 600000 }, { "savedAt", now - 120000 } })
            << qint64(0) << false << int(MatchPhase::match) << QString();
        // Without a running flag or a save time nothing is subtracted, so the full 90000 ms are
        // used. The missing paused flag reads as false.
        QTest::newRow("an unknown phase counts as match, stopped counts down from its time")
            << jsonText(
                   Json { { "globalPhase", "shootOff" }, { "remainingMs", 90000 }, { "totalMs", 600000 } })
            << qint64(90000) << false << int(MatchPhase::match) << QString();
    }

    void restoresTheTimerAsItWasSaved()
    {
        QFETCH(QByteArray, state);
        QFETCH(qint64, remainingMs);
        QFETCH(bool, paused);
        QFETCH(int, phase);
        QFETCH(QString, logLine);
        ResumeRig r;
        // Must match the time the rows were computed from, otherwise the elapsed time would depend
        // on the day the test runs.
        r.nowMs = 1766000000000;
        writeFile(r.folder + QStringLiteral("/timer_state.json"), state);
        tarvex::test::LogCapture log;
        // Called directly and without a task runner, as this step does not suspend. It needs only
        // the folder and the timer, not an imported competition.
        r.service->restoreUsbTimerState(r.folder);
        // A started timer keeps running until it is read here, hence the tolerance.
        QVERIFY(qAbs(r.timer.state().remaining.count() - remainingMs) < 1500);
        QCOMPARE(r.timer.state().isPaused, paused);
        QCOMPARE(int(r.timer.state().phase), phase);
        if (logLine.isEmpty()) {
            QVERIFY(!log.contains(QStringLiteral("[UsbResume] Timer")));
        } else {
            QVERIFY2(log.contains(logLine), qPrintable(log.lines().join(QLatin1Char('\n'))));
        }
    }

    void publishingMovesToTheDrivesHostOnlyWhenConfirmed_data()
    {
        QTest::addColumn<QString>("driveUrl");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("tokenKept");
        QTest::addColumn<bool>("enabled");
        const QString here = QStringLiteral("http://127.0.0.1:9000");
        // A trailing slash makes no difference, so nothing is asked, and the publishing switch
        // follows the drive even without a confirmation.
        QTest::newRow("the same host") << here + "/" << false << false << here << true << true;
        // A refusal leaves the address, the token and the switch alone; the switch was off and
        // stays off although the drive says on.
        QTest::newRow("another host, declined")
            << "http://127.0.0.9:9000" << false << true << here << true << false;
        // The new address is taken and the token is dropped with the old one, then publishing is
        // switched on as the drive says.
        QTest::newRow("another host, confirmed: without this machine's token")
            << "http://127.0.0.9:9000" << true << true << "http://127.0.0.9:9000" << false << true;
    }

    void publishingMovesToTheDrivesHostOnlyWhenConfirmed()
    {
        QFETCH(QString, driveUrl);
        QFETCH(bool, confirmed);
        QFETCH(bool, asked);
        QFETCH(QString, url);
        QFETCH(bool, tokenKept);
        QFETCH(bool, enabled);
        ResumeRig r;
        r.publishing.url = QStringLiteral("http://127.0.0.1:9000");
        r.publishing.token = QStringLiteral("secret");
        writeJson(r.folder + QStringLiteral("/firebase_path.json"),
            Json { { "databaseUrl", driveUrl }, { "pushEnabled", true } });
        const auto questions = run(r.service->questionsFor(r.folder));
        // The question appears exactly when the addresses differ. Later the answer is handed to
        // the restore step as a plain flag.
        QCOMPARE(questions->value->driveDatabaseHost.has_value(), asked);
        if (asked) {
            QCOMPARE(*questions->value->driveDatabaseHost, QStringLiteral("127.0.0.9"));
            QCOMPARE(questions->value->configuredHost, QStringLiteral("127.0.0.1"));
        }
        r.service->restoreUsbFirebasePath(r.folder, confirmed);
        QCOMPARE(r.publishing.url, std::optional(url));
        QCOMPARE(r.publishing.token.has_value(), tokenKept);
        QCOMPARE(r.publishing.enabled, enabled);
    }

    void reattachesTheBackupToTheDrive_data()
    {
        QTest::addColumn<bool>("onADrive");
        QTest::newRow("a drive's Tarvex folder") << true;
        QTest::newRow("a folder elsewhere") << false;
    }

    void reattachesTheBackupToTheDrive()
    {
        QFETCH(bool, onADrive);
        ResumeRig r;
        r.exportAndForget();
        // Moved out of the marker folder, the path no longer tells which drive it belongs to. The
        // resume must still succeed, only without a backup.
        if (!onADrive) {
            const QString loose = r.volumes.path() + QStringLiteral("/copied");
            QVERIFY(QDir().rename(r.folder, loose));
            r.folder = loose;
        }
        auto usb = std::make_unique<tarvex::range::usb_backup::UsbBackupService>(
            r.volumes.path(), tarvex::range::usb_backup::UsbBackupSources {});
        // Built anew because the rig's own service has no backup. Publishing and the clock are
        // left unset: publishing is then skipped and the system time is used.
        UsbResumeParts parts;
        parts.repository = r.f.base.competitionRepo.get();
        parts.controller = [&r] { return &r.f.controller(); };
        parts.session = [&r] { return r.f.session.get(); };
        parts.relayResume = [&r] { return &r.relayResume; };
        parts.usbBackup = usb.get();
        parts.timer = &r.timer;
        r.service = std::make_unique<UsbResumeService>(std::move(parts));
        QVERIFY(r.resume());
        // A folder elsewhere still resumes but starts no backup, so the resume's result is checked
        // separately from this.
        QCOMPARE(usb->isUsbBackupActive(), onADrive);
        if (onADrive) {
            QCOMPARE(usb->competitionFolder(), std::optional(r.folder));
            // The path in front of the marker, which is the folder the rig created as the drive.
            QCOMPARE(usb->volumePath(), std::optional(r.drive));
        }
    }
};

TARVEX_TEST_MAIN(tst_UsbResumeService)
#include "tst_usb_resume_service.moc"
