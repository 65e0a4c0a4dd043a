/*
 * Exercises the ways a player travels through files: export through a dialog, transfer export,
 * import, conversion of athlete result documents, and the photo and bundle codecs beneath them.
 * Most tests open a FilesHome, put a built or copied file into it, hand it to the file service and
 * then check both the message returned and the rows and photos left behind. Helpers at the top
 * build sessions with known totals and dump a player's rows as text, so two databases can be
 * compared. A home sets a variable of the whole process, so the order in which homes are created
 * and destroyed matters.
 */
#include "platform/app_logger.h"
#include "platform/paths.h"
#include "players/athlete_results.h"
#include "players/player_bundle_codec.h"
#include "players/player_data_actions.h"
#include "players/player_event_table.h"
#include "players/player_file_names.h"
#include "players/player_file_service.h"
#include "players/player_labels.h"
#include "players/player_photo_codec.h"
#include "players/player_pin.h"
#include "players/player_repository.h"
#include "players/player_transfer_service.h"
#include "players/tests/json_compare.h"
#include "players/tests/players_test_home.h"
#include "players/tests/task_finish.h"
#include "shell/tests/recording_system_actions.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/clear_text.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"
#include "tests/support/test_paths.h"
#include "training/session.h"
#include "training/session_store.h"

#include <QBuffer>
#include <QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "tests/support/test_runner.h"

using namespace tarvex::players;
using tarvex::Json;
using tarvex::players::test::finished;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::training::EventType;
using tarvex::training::MatchMode;
using tarvex::training::Series;
using tarvex::training::Session;
using tarvex::training::Shot;
using tarvex::training::ShotType;

namespace
{

// A home whose temporary folder lies inside it, so the transfer export writes nothing outside.
struct FilesHome : tarvex::players::test::PlayersTestHome {
    // The base class is built first, so the home's path already exists here. The variable belongs
    // to the process: a second home created while the first is alive takes it over, and the
    // destructor clears it instead of restoring the earlier value. The transfer test therefore
    // makes its exports before it opens its second home.
    FilesHome() { qputenv("TMPDIR", home.path().toUtf8()); }
    ~FilesHome() { qunsetenv("TMPDIR"); }

    // The rows a player file carries, without the columns the save stamps with its own time.
    QStringList dump(const QString& playerId)
    {
        // One line of JSON per row, in a fixed order, so two homes can be compared with a single
        // QCOMPARE that shows the first differing row.
        QStringList lines;
        const auto add = [&](const QString& sql, const QStringList& skip) {
            // Each statement passed in must have exactly one placeholder, which receives the
            // player id. The row is taken by value because columns are erased from it before it is
            // printed.
            for (Json row : db->rawQuery(sql, { playerId })) {
                for (const QString& column : skip) {
                    row.erase(column.toStdString());
                }
                lines.append(QString::fromStdString(row.dump()));
            }
        };
        add(QStringLiteral("SELECT * FROM sessions WHERE playerId = ? ORDER BY id"),
            { QStringLiteral("createdAt"), QStringLiteral("updatedAt"), QStringLiteral("lastUpdated") });
        add(QStringLiteral(
                "SELECT * FROM series WHERE sessionId IN (SELECT id FROM sessions WHERE playerId = ?) "
                "ORDER BY id"),
            {});
        for (const char* table : { "shots", "sighting_shots" }) {
            // SQL placeholders cannot stand for a table name, so it is joined into the text; only
            // the two literals of the loop get here. The shots' own id is left out of the
            // comparison, and the order therefore rests on series, time and x instead.
            add(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table)
                    + QStringLiteral(
                        " WHERE seriesId IN (SELECT s.id FROM series s JOIN sessions n ON "
                        "s.sessionId = n.id WHERE n.playerId = ?) ORDER BY seriesId, timestamp, x"),
                { QStringLiteral("id") });
        }
        return lines;
    }
};

// Returns the keys in the order the object holds them, so the layout checks below fail on a moved
// key as well as on a missing one.
QStringList keysOf(const Json& object)
{
    QStringList keys;
    for (const auto& item : object.items()) {
        keys.append(QString::fromStdString(item.key()));
    }
    return keys;
}

Session sessionWithShots(const QString& id, const QString& playerId, int seriesCount, const QDateTime& start)
{
    Session session { .id = id };
    session.playerId = playerId;
    session.matchType = MatchMode::match60;
    session.targetType = tarvex::training::TargetType::airRifle;
    session.status = QStringLiteral("complete");
    session.startTime = start;
    session.lastUpdated = start.addSecs(1200);
    session.duration = std::chrono::seconds(1200);
    session.currentPhase = tarvex::training::MatchPhase::complete;
    double decimal = 0;
    for (int s = 0; s < seriesCount; ++s) {
        // The session id is part of the series id, as in "rt-session-0-ser1", so sessions saved
        // into one database do not share series ids.
        Series series { .id = id + QStringLiteral("-ser") + QString::number(s) };
        series.sessionId = id;
        series.index = s;
        // Series begin a minute apart and last 50 seconds. The tenth shot falls at second 45,
        // inside its own series.
        series.startTime = start.addSecs(60 * s);
        series.endTime = start.addSecs(60 * s + 50);
        series.isComplete = true;
        for (int k = 0; k < 10; ++k) {
            Shot shot;
            // No two shots of a series share x or time, which gives the sorted dump one possible
            // order.
            shot.x = 0.25 * k - s;
            shot.y = 1.0 - 0.1 * k;
            shot.decimalScore = 10.0 + 0.1 * (k % 5);
            shot.score = 10;
            // True for k of 0, 3, 6 and 9, so four of the ten shots are inner tens and both values
            // of the flag are carried through the files.
            shot.isInnerTen = k % 3 == 0;
            shot.index = k;
            shot.timestamp = start.addSecs(60 * s + 5 * k);
            series.shots.append(shot);
            series.totalScore += 10;
            series.decimalTotalScore += shot.decimalScore;
        }
        // The sighting shot goes into its own list and is left out of both totals; counting it
        // would add 9 and 9.4 to the series.
        Shot sighting;
        sighting.type = ShotType::sighting;
        sighting.x = 3.5;
        sighting.y = -1.25;
        sighting.decimalScore = 9.4;
        sighting.score = 9;
        sighting.timestamp = start.addSecs(60 * s + 1);
        series.sightingShots.append(sighting);
        decimal += series.decimalTotalScore;
        session.series.append(series);
    }
    session.totalScore = 100.0 * seriesCount;
    session.totalDecimalScore = decimal;
    return session;
}

QList<PlayerEvent> readStoredEvents(FilesHome& h, const QString& playerId)
{
    return readPlayerEvents(*h.db, playerId);
}

// Returns the path it was given, so a call can stand where a photo path is expected. The format
// argument, not the file's suffix, decides the encoding.
QString writeImage(const QString& path, int width, int height, const char* format = "PNG")
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    image.save(path, format);
    return path;
}

QString copyFixture(const QString& name, const QString& folder)
{
    const QString target = QDir(folder).filePath(name);
    // QFile::copy refuses to overwrite, so an earlier copy has to go first.
    QFile::remove(target);
    QFile::copy(tarvex::test::testDataPath(name), target);
    return target;
}

Json readJson(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return tarvex::parseJson(file.readAll());
}

} // namespace

class tst_PlayerFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Exports a player with photo, PIN, two events and three sessions from one home and imports
    // the file into another. The row dumps of both homes must match, and a second import of the
    // same file must change nothing.
    void roundTripBetweenTwoHomes()
    {
        // Lies outside both homes, so the exported file outlives the first one.
        QTemporaryDir transport;
        QString exported;
        QString playerId = QStringLiteral("1700000000001");
        QStringList dumpA;
        {
            // This home ends with the block, before the second is built. Only the exported file,
            // the photo beside it and the row dump remain, so the import cannot lean on the first
            // home's folders. Its destructor also clears TMPDIR, which would undo the second
            // home's setting if it ran later.
            FilesHome a;
            QDir().mkpath(a.home.filePath(QStringLiteral("Downloads")));
            Player player {
                .id = playerId, .name = QStringLiteral("Round Trip"), .pin = QStringLiteral("2580")
            };
            player.eventType = EventType::airRifle10m;
            player.isMale = false;
            player.additionalEventTypes = { EventType::airPistol10m };
            player.photoPath = writeImage(a.home.filePath(QStringLiteral("photo.png")), 2000, 1000);
            QVERIFY(finished(a.players->createPlayer(player)));
            const QDateTime start(QDate(2024, 5, 1), QTime(10, 0));
            for (int i = 0; i < 3; ++i) {
                // The sessions get 2, 3 and 4 series and start a day apart. That makes nine series
                // with one sighting shot each, the 9 counted below, and puts rt-session-2 last in
                // time.
                finished(a.store->saveSessionCritical(sessionWithShots(
                    QStringLiteral("rt-session-%1").arg(i), playerId, 2 + i, start.addDays(i))));
            }
            dumpA = a.dump(playerId);
            QCOMPARE(a.count(QStringLiteral("SELECT COUNT(*) FROM sighting_shots")), 9);

            tarvex::shell::test::RecordingSystemActions actions;
            exported = transport.filePath(QStringLiteral("chosen.txplayer"));
            // The recording object answers the save dialog with this path and keeps the request,
            // so the title and the suggested place can be checked afterwards.
            actions.saveFileAnswers = { exported };
            const Player fromDb = *finished(a.players->getPlayerWithEvents(playerId));
            QCOMPARE(finished(a.files->exportPlayerWithDialog(fromDb, actions)), exported);
            QCOMPARE(actions.pickerRequests.first().title, QStringLiteral("Export Player Data"));
            // The suggestion joins name, category label and id. The label "AR 10mW" ends in W
            // because the player is not male.
            QCOMPARE(actions.pickerRequests.first().place,
                a.home.filePath(QStringLiteral("Downloads/Round Trip_AR 10mW_1700000000001.txplayer")));
            // The photo copy went beside the chosen file.
            QVERIFY(QFile::exists(transport.filePath(QStringLiteral("player_1700000000001_photo.jpg"))));
        }

        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // The dialog export is a single line without indentation, unlike the transfer export,
        // which is indented by two spaces.
        QVERIFY(!text.contains('\n'));
        QVERIFY(text.startsWith("{\"exportVersion\":\"2.1\",\"exportDate\":\""));
        const Json document = tarvex::parseJson(text);
        // The extra parentheses around the list are needed: the preprocessor would otherwise split
        // the macro's arguments at the commas inside the braces.
        QCOMPARE(keysOf(document),
            (QStringList { "exportVersion", "exportDate", "player", "playerEvents", "sessions" }));
        QCOMPARE(keysOf(document["player"]),
            (QStringList { "id", "name", "age", "isAirPistol", "eventType", "additionalEventTypes", "gender",
                "photoPath", "avatarId", "lastActive", "createdAt", "updatedAt", "totalSessions", "bestScore",
                "averageScore", "totalTrainingTime", "pin", "trainingPreferences", "announcementPreferences",
                "hardwarePreferences", "isRightHanded", "undo_system_enabled", "undo_system_enabled_date",
                "undo_system_reason", "dob", "mobile", "email", "club", "district", "state", "country",
                "coachName", "profileVersion", "photoBase64" }));
        // The file names the photo without a folder, since a path from the exporting home means
        // nothing elsewhere. The picture itself travels in photoBase64.
        QCOMPARE(document["player"]["photoPath"], Json("player_1700000000001_photo.jpg"));
        // The PIN must not be readable in the file, yet it has to verify after the import, as
        // checked further down with the same 2580.
        QVERIFY(!tarvex::test::showsInClear(
            QString::fromStdString(document["player"]["pin"].get<std::string>()), QStringLiteral("2580")));
        QCOMPARE(keysOf(document["playerEvents"][0]),
            (QStringList {
                "eventType", "isPrimary", "bestScore", "avgScore", "totalSessions", "lastUsedAt" }));
        QCOMPARE(document["sessions"].size(), std::size_t(3));
        // Sessions are written newest first: the one that starts two days after the first leads
        // the list.
        QCOMPARE(document["sessions"][0]["id"], Json("rt-session-2"));
        QCOMPARE(keysOf(document["sessions"][0]),
            (QStringList { "id", "playerId", "matchType", "targetType", "status", "totalScore",
                "totalDecimalScore", "startTime", "lastUpdated", "duration", "includedPrepTime",
                "includedSightingTime", "currentPhase", "remainingTime", "shotsRemaining", "isPaused",
                "series" }));
        const Json& series = document["sessions"][0]["series"][0];
        QCOMPARE(keysOf(series),
            (QStringList { "id", "sessionId", "index", "totalScore", "decimalTotalScore", "isComplete",
                "startTime", "endTime", "shots", "sightingShots" }));
        QCOMPARE(keysOf(series["shots"][0]),
            (QStringList { "x", "y", "score", "decimalScore", "timestamp", "isInnerTen", "type", "index",
                "focusLevel", "eyeBlinkDetected" }));
        // A reading that was never taken is written as null and its key stays, so the key list is
        // the same with or without it.
        QVERIFY(series["shots"][0]["focusLevel"].is_null());
        QCOMPARE(series["sightingShots"][0]["type"], Json("ShotType.sighting"));

        const QByteArray jpeg = QByteArray::fromBase64(
            QByteArray::fromStdString(document["player"]["photoBase64"].get<std::string>()));
        QBuffer buffer;
        buffer.setData(jpeg);
        QImageReader reader(&buffer);
        // A buffer has no file name, so the reader recognises the format from the bytes alone. The
        // source was a PNG; the export has to have encoded it anew as JPEG.
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        // The longer side is brought to 512 and the other follows: 2000 by 1000 is scaled by 0.256
        // to 512 by 256.
        QCOMPARE(reader.size(), QSize(512, 256));

        FilesHome b;
        tarvex::shell::test::RecordingSystemActions actions;
        // Two answers, one for each import call below, and both pick the same file.
        actions.openFilesAnswers = { { exported }, { exported } };
        const PlayerFileService::ImportResult first = finished(b.files->importPlayerFile(actions));
        QCOMPARE(first.size(), 1);
        QCOMPARE(first.first().second, QStringLiteral("Player Round Trip imported successfully."));
        QCOMPARE(b.dump(playerId), dumpA);
        // The two rows are the air rifle event of the player and the additional air pistol event.
        QCOMPARE(
            b.count(QStringLiteral("SELECT COUNT(*) FROM player_events WHERE playerId = ?"), { playerId }),
            2);
        const QStringList photos = QDir(playerPhotosDirectory()).entryList(QDir::Files);
        QCOMPARE(photos.size(), 1);
        // The imported photo gets a name of its own: the underscore after "photo" sets it apart
        // from the exported player_1700000000001_photo.jpg.
        QVERIFY(photos.first().startsWith(QStringLiteral("player_1700000000001_photo_")));
        QVERIFY(finished(verifyPlayerPin(*b.helper, playerId, QStringLiteral("2580"))));

        const PlayerFileService::ImportResult second = finished(b.files->importPlayerFile(actions));
        QCOMPARE(second.first().second,
            QStringLiteral(
                "Player with ID 1700000000001 already exists. Use the \"Import with options\" function to "
                "handle duplicates."));
        // The refused import must leave no trace: the rows are as before, and no second photo was
        // left in the folder even though the file carries one.
        QCOMPARE(b.dump(playerId), dumpA);
        QCOMPARE(QDir(playerPhotosDirectory()).entryList(QDir::Files).size(), 1);
    }

    // Compares the names that the dialog export, the backup and the transfer export give the same
    // player, then checks the transfer layout in both directions.
    void fileNamesOfTheThreeWriters()
    {
        FilesHome h;
        Player player { .id = QStringLiteral("p1"),
            .name = QStringLiteral("Demo-Player X."),
            .pin = QStringLiteral("1234") };
        player.eventType = EventType::airRifle10m;
        player.isMale = false;
        QCOMPARE(playerCategoryLabel(player), QStringLiteral("AR 10mW"));
        // The hyphen and the full stop each become an underscore, and the space stays. The name
        // thus ends in one underscore and the separator adds another, which explains the double
        // one. The transfer name below also lowers the case and replaces the space.
        QCOMPARE(interactiveExportFileName(player), QStringLiteral("Demo_Player X__AR 10mW_p1.txplayer"));
        QCOMPARE(backupFileName(player), QStringLiteral("Demo_Player X__p1.txplayer"));
        QCOMPARE(playerFileName(player), QStringLiteral("demo_player_x__p1.txplayer"));
        Player punctuation = player;
        punctuation.name = QStringLiteral("!!!");
        // The three marks together leave a single underscore; the second one is the separator
        // before the id.
        QCOMPARE(backupFileName(punctuation), QStringLiteral("__p1.txplayer"));
        Player climbing = player;
        // The id is part of the file name as well, so it needs the same treatment as the name:
        // separators kept as they are would lead the path out of its folder.
        climbing.id = QStringLiteral("../../etc");
        QVERIFY(!backupFileName(climbing).contains(QLatin1Char('/')));
        QVERIFY(!photoCopyFileName(climbing.id).contains(QStringLiteral("..")));

        QVERIFY(finished(h.players->createPlayer(player)));
        AccountSyncMapper mapper(*h.players, *h.helper);
        PlayerTransferService transfer(mapper, *h.players);
        finished(h.store->saveSessionCritical(sessionWithShots(
            QStringLiteral("tr-1"), QStringLiteral("p1"), 1, QDateTime(QDate(2024, 1, 2), QTime(9, 0)))));
        const QString path = finished(
            transfer.exportPlayerToFile(*finished(h.players->getPlayerWithEvents(QStringLiteral("p1")))));
        // The temporary folder lies inside the home through TMPDIR. Opening another home before
        // this comparison would change the expected path.
        QCOMPARE(
            path, QDir(tarvex::Paths::temporary()).filePath(QStringLiteral("demo_player_x__p1.txplayer")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("{\n  \"exportVersion\": \"2.1\",\n  \"exportDate\": \""));
        const Json document = tarvex::parseJson(text);
        // The closing Z marks the export time as UTC.
        QVERIFY(QString::fromStdString(document["exportDate"].get<std::string>()).endsWith(QLatin1Char('Z')));
        // The transfer layout is the shorter one: it has no photo, additional events or
        // preferences, and its keys stand in a different order.
        QCOMPARE(keysOf(document["player"]),
            (QStringList { "id", "name", "age", "isAirPistol", "eventType", "gender", "pin", "createdAt",
                "updatedAt", "lastActive", "totalSessions", "bestScore", "averageScore",
                "totalTrainingTime" }));
        // The player was created without a best score. With a single stored session, the best has
        // to be that session's decimal total, about 102.0 for one built series.
        QCOMPARE(document["player"]["bestScore"].get<double>(),
            document["sessions"][0]["totalDecimalScore"].get<double>());
        // The transfer layout writes the decimal total under two names, and both must hold the
        // same value.
        QCOMPARE(document["sessions"][0]["decimalTotalScore"], document["sessions"][0]["totalDecimalScore"]);
        QCOMPARE(document["playerEvents"].size(), std::size_t(1));

        tarvex::shell::test::RecordingSystemActions actions;
        const QString chosen = h.home.filePath(QStringLiteral("saved.txplayer"));
        actions.saveFileAnswers = { chosen };
        const ProfileExportOutcome outcome = finished(exportPlayerFromProfile(
            transfer, *finished(h.players->getPlayerById(QStringLiteral("p1"))), actions));
        QCOMPARE(outcome.message, QStringLiteral("Saved to ") + chosen);
        QCOMPARE(actions.pickerRequests.first().title, QStringLiteral("Save Player Export"));
        QVERIFY(QFile::exists(chosen));

        // The transfer layout reads back: "completed" is a finished session, an empty PIN is no PIN.
        FilesHome other;
        const QString transferFile
            = copyFixture(QStringLiteral("transfer_layout.txplayer"), other.home.path());
        const auto result = finished(
            other.files->importFiles({ { QStringLiteral("transfer_layout.txplayer"), transferFile } }));
        QCOMPARE(result.first().second, QStringLiteral("Player Transfer Layout imported successfully."));
        QCOMPARE(other.count(QStringLiteral(
                     "SELECT COUNT(*) FROM sessions WHERE playerId = 'transfer-1' AND status = 'complete'")),
            1);
        // With no PIN stored there is nothing to compare against, so even the arbitrary "x" is
        // accepted.
        QVERIFY(finished(verifyPlayerPin(*other.helper, QStringLiteral("transfer-1"), QStringLiteral("x"))));
    }

    // Converts result documents of athletes into the player file layout and checks how gender,
    // main event and series sizes are derived, then imports one good and one bad document
    // together.
    void athleteDocuments()
    {
        FilesHome h;
        const Json qualification = convertAthleteResults(
            readJson(tarvex::test::testDataPath(QStringLiteral("athlete_ar_qualification.json"))));
        QCOMPARE(qualification["exportVersion"], Json("2.0"));
        QCOMPARE(qualification["sessions"].size(), std::size_t(1));
        const Json& session = qualification["sessions"][0];
        QCOMPARE(session["matchType"], Json("MatchMode.match60"));
        // Sixty shots in six series of ten match the match60 type given to the session.
        QCOMPARE(session["series"].size(), std::size_t(6));
        for (const Json& series : session["series"]) {
            QCOMPARE(series["shots"].size(), std::size_t(10));
        }
        QCOMPARE(session["series"][0]["shots"][0]["x"].get<double>(), 0.5);
        // In this comparison -0.0 and 0.0 are equal, so a zero of either sign passes.
        QCOMPARE(session["series"][0]["shots"][0]["y"].get<double>(), -0.0);
        QCOMPARE(qualification["player"]["gender"], Json("female"));
        // The converted document carries a made-up PIN with this prefix. After the import the
        // stored value must count as no PIN, as the end of this test checks.
        QVERIFY(QString::fromStdString(qualification["player"]["pin"].get<std::string>())
                    .startsWith(QStringLiteral("temp_pin_")));

        const Json finalDocument = convertAthleteResults(
            readJson(tarvex::test::testDataPath(QStringLiteral("athlete_ap_final.json"))));
        QList<int> sizes;
        for (const Json& series : finalDocument["sessions"][0]["series"]) {
            sizes.append(static_cast<int>(series["shots"].size()));
        }
        // A final opens with two series of five and goes on in pairs: 24 shots here, 10 in the
        // opening and 14 in seven pairs.
        QCOMPARE(sizes, (QList<int> { 5, 5, 2, 2, 2, 2, 2, 2, 2 }));
        QCOMPARE(finalDocument["sessions"][0]["matchType"], Json("MatchMode.finals"));
        QCOMPARE(finalDocument["sessions"].size(), std::size_t(1));

        // Wraps the codes as the events of a single competition, with no other field, so the
        // result can depend on the codes alone.
        const auto competitions = [](std::initializer_list<const char*> codes) {
            Json events = Json::array();
            for (const char* code : codes) {
                events.push_back(Json { { "event_code", code } });
            }
            return Json::array({ Json { { "events", events } } });
        };
        QCOMPARE(genderFromEventCodes(competitions({ "ARW", "R3PM", "AP" })), QStringLiteral("female"));
        QCOMPARE(genderFromEventCodes(competitions({ "AP", "SP" })), QStringLiteral("male"));
        // AR occurs twice and AP and APW once each, yet the answer is air pistol: the repeated
        // code does not win on its bare count.
        QCOMPARE(primaryEventFromCodes(competitions({ "AP", "AR", "AR", "APW" })), EventType::airPistol10m);
        // Twelve shots of a final are cut to 5, 5 and the 2 that remain, without waiting for a
        // full pair pattern.
        QCOMPARE(seriesSizes(12, QStringLiteral("Final"), EventType::sportsPistol25m, Json()),
            (QList<int> { 5, 5, 2 }));
        // The list has four entries that add up to 10, so they are not taken as sizes. Their
        // number divides the 40 shots into four series of ten.
        QCOMPARE(
            seriesSizes(40, QStringLiteral("Other"), EventType::airRifle10m, Json::array({ 1, 2, 3, 4 })),
            (QList<int> { 10, 10, 10, 10 }));
        // With no list to go by, the seven shots are cut into a full five and a rest of two.
        QCOMPARE(
            seriesSizes(7, QStringLiteral("Other"), EventType::airRifle10m, Json()), (QList<int> { 5, 2 }));

        const QString good = copyFixture(QStringLiteral("athlete_ar_qualification.json"), h.home.path());
        const QString bad = copyFixture(QStringLiteral("athlete_bad_competition.json"), h.home.path());
        const int before = h.count(QStringLiteral("SELECT COUNT(*) FROM players"));
        // The bad document goes first to show that its failure does not stop the one after it, and
        // that results keep the order of the picked files.
        const auto result = finished(h.files->importFiles(
            { { QStringLiteral("bad.json"), bad }, { QStringLiteral("good.json"), good } }));
        QVERIFY(result[0].second.startsWith(QStringLiteral("Error: ")));
        QCOMPARE(result[1].second, QStringLiteral("Player Ida Foreign imported successfully."));
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM players")), before + 1);
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM series WHERE sessionId IN (SELECT id FROM "
                                        "sessions WHERE matchType = 'MatchMode.match60')")),
            6);
        const QString newId = QString::fromStdString(
            h.db->queryValue(QStringLiteral("SELECT id FROM players WHERE name = 'Ida Foreign'"))
                .get<std::string>());
        // The converted player has no PIN yet: its first selection asks for one.
        QVERIFY(!playerHasPin(QString::fromStdString(
            h.db->queryValue(QStringLiteral("SELECT pin FROM players WHERE id = ?"), { newId })
                .get<std::string>())));
    }

    // A shooter of two events brought over in one file: the event sheet recounts each event from the
    // sessions stored under it, whichever layout named the session's event.
    void eachEventCountsItsOwnImportedSessions()
    {
        FilesHome h;
        // Builds one series that holds all the shots, each with the same decimal value. The whole
        // score is cut, not rounded: 9.108 counts as 9.
        const auto shots = [](const QString& sessionId, double each, int count) {
            Json list = Json::array();
            for (int i = 0; i < count; ++i) {
                list.push_back(Json { { "x", 0.5 * i }, { "y", -0.5 }, { "score", static_cast<int>(each) },
                    { "decimalScore", each }, { "timestamp", "2024-05-01T10:00:00.000" },
                    { "isInnerTen", false }, { "type", "ShotType.match" }, { "index", i } });
            }
            return Json::array(
                { Json { { "id", sessionId + "-s0" }, { "sessionId", sessionId }, { "index", 0 },
                    { "totalScore", static_cast<int>(each) * count }, { "decimalTotalScore", each * count },
                    { "shots", list }, { "sightingShots", Json::array() } } });
        };
        // The full layout names a target family; the transfer layout names the event.
        const auto full = [&](const char* id, const char* target, double total, const char* start) {
            // Each shot gets a sixtieth of the total, so the 60 shots add up to it again: 546.5
            // gives about 9.108 a shot.
            return Json { { "id", id }, { "matchType", "MatchMode.match60" }, { "targetType", target },
                { "status", "complete" }, { "totalScore", std::floor(total) }, { "totalDecimalScore", total },
                { "startTime", start }, { "lastUpdated", start }, { "currentPhase", "MatchPhase.complete" },
                { "series", shots(QString::fromLatin1(id), total / 60.0, 60) } };
        };
        const auto transfer = [&](const char* id, const char* event, double total, const char* start) {
            // This form names the event directly, has no targetType and says "completed" where the
            // other says "complete". The import has to bring both to the same stored form.
            return Json { { "id", id }, { "eventType", event }, { "matchType", "MatchMode.match60" },
                { "status", "completed" }, { "totalScore", std::floor(total) },
                { "totalDecimalScore", total }, { "decimalTotalScore", total }, { "startTime", start },
                { "currentPhase", "MatchPhase.complete" },
                { "series", shots(QString::fromLatin1(id), total / 60.0, 60) } };
        };
        // The figures under playerEvents need not agree with the sessions: the file claims an air
        // pistol average of 525.0, while its three sessions give 491.7. The checks at the end
        // thereby show which of the two is used.
        const Json file {
            { "exportVersion", "2.1" },
            { "player",
                Json { { "id", "two-events" }, { "name", "Two Events" }, { "age", 30 }, { "isAirPistol", 1 },
                    { "eventType", "airPistol10m" }, { "additionalEventTypes", "airRifle10m" },
                    { "gender", "female" }, { "pin", "2468" } } },
            { "playerEvents",
                Json::array({ Json { { "eventType", "airPistol10m" }, { "isPrimary", true },
                                  { "bestScore", 549.5 }, { "avgScore", 525.0 }, { "totalSessions", 3 } },
                    Json { { "eventType", "airRifle10m" }, { "isPrimary", false }, { "bestScore", 546.5 },
                        { "avgScore", 524.0 }, { "totalSessions", 2 } } }) },
            { "sessions",
                Json::array({ full("ar-1", "TargetType.airRifle", 546.5, "2024-04-01T10:00:00.000"),
                    transfer("ar-2", "airRifle10m", 501.5, "2024-04-02T10:00:00.000"),
                    full("ap-1", "TargetType.airPistol", 549.5, "2024-04-03T10:00:00.000"),
                    transfer("ap-2", "airPistol10m", 403.6, "2024-04-04T10:00:00.000"),
                    transfer("ap-3", "airPistol10m", 522.1, "2024-04-05T10:00:00.000") }) },
        };
        const QString path = h.home.filePath(QStringLiteral("two_events.txplayer"));
        {
            // The file object lives only in this block, so its text is flushed and closed before
            // the import opens the path.
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QByteArray::fromStdString(file.dump(2)));
        }
        const auto result
            = finished(h.files->importFiles({ { QStringLiteral("two_events.txplayer"), path } }));
        QCOMPARE(result.size(), 1);
        QCOMPARE(result[0].second, QStringLiteral("Player Two Events imported successfully."));
        const QString id = QString::fromStdString(
            h.db->queryValue(QStringLiteral("SELECT id FROM players WHERE name = 'Two Events'"))
                .get<std::string>());
        // One of the two is recognised by its target and the other by its event name. Filing
        // sessions under the player's main event would have put both with air pistol.
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE eventType = 'airRifle10m'")), 2);
        QCOMPARE(
            h.count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE eventType = 'airPistol10m'")), 3);

        // Takes the stored events and works their figures out again from the sessions in the
        // database.
        const QList<PlayerEvent> events
            = finished(eventsWithCurrentStats(*h.helper, id, readStoredEvents(h, id)));
        QCOMPARE(events.size(), 2);
        // The loop assumes no order of the events; the else branch checks that the other one is
        // air pistol.
        for (const PlayerEvent& event : events) {
            if (event.eventType == EventType::airRifle10m) {
                QCOMPARE(event.totalSessions, 2);
                QCOMPARE(event.bestScore, 546.5);
                QCOMPARE(event.avgScore, 524.0);
            } else {
                QCOMPARE(event.eventType, EventType::airPistol10m);
                QCOMPARE(event.totalSessions, 3);
                QCOMPARE(event.bestScore, 549.5);
                // The sessions of 549.5, 403.6 and 522.1 add up to 1475.2, a third of which is
                // 491.733. The comparison allows only a tiny relative difference, so the average
                // must come rounded to one decimal.
                QCOMPARE(event.avgScore, 491.7);
            }
        }
    }

    // Imports seven files in one call, most of them broken or reaching for something that is not
    // theirs, and checks the message of each and then what the database and the folders hold.
    void hostileFilesGetTheirMessages()
    {
        FilesHome h;
        tarvex::test::LogCapture log;
        // Another player's session whose id and series id the file reuses.
        Player owner {
            .id = QStringLiteral("owner-1"), .name = QStringLiteral("Owner"), .pin = QStringLiteral("1111")
        };
        QVERIFY(finished(h.players->createPlayer(owner)));
        Session owned = sessionWithShots(QStringLiteral("s-shared"), QStringLiteral("owner-1"), 1,
            QDateTime(QDate(2024, 2, 2), QTime(8, 0)));
        // The built series id is replaced by the one the picked file also uses, so session and
        // series collide at the same time.
        owned.series[0].id = QStringLiteral("ser-shared");
        finished(h.store->saveSessionCritical(owned));

        // The results come back in this order, so result[0] to result[6] below follow these
        // positions. The list-less file must stay last, because picked.last() is rewritten further
        // down.
        const QStringList names { QStringLiteral("hostile_player_id.txplayer"),
            QStringLiteral("shared_session.txplayer"), QStringLiteral("hostile_photo_path.txplayer"),
            QStringLiteral("truncated.txplayer"), QStringLiteral("not_a_player.pdf"),
            QStringLiteral("hostile_paused_int.txplayer"), QStringLiteral("no_sessions_list.txplayer") };
        QList<tarvex::shell::PickedFile> picked;
        for (const QString& name : names) {
            picked.append({ name, copyFixture(name, h.home.path()) });
        }
        // The whole-file failure carries a photo, which must not stay behind.
        Json noList = readJson(picked.last().path);
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        noList["player"]["photoBase64"] = bytes.toBase64().toStdString();
        QFile rewrite(picked.last().path);
        QVERIFY(rewrite.open(QIODevice::WriteOnly | QIODevice::Truncate));
        rewrite.write(QByteArray::fromStdString(noList.dump()));
        // Closing flushes the rewritten text, so the import reads the file with its photo.
        rewrite.close();

        const int playersBefore = h.count(QStringLiteral("SELECT COUNT(*) FROM players"));
        const auto result = finished(h.files->importFiles(picked));
        QCOMPARE(result.size(), names.size());
        QCOMPARE(result[0].second, QStringLiteral("Error: invalid player id"));
        QCOMPARE(result[1].second, QStringLiteral("Player Session Taker imported successfully."));
        QCOMPARE(result[2].second, QStringLiteral("Player Photo Thief imported successfully."));
        QVERIFY(result[3].second.startsWith(QStringLiteral("Error: ")));
        QCOMPARE(result[4].second,
            QStringLiteral("Invalid file type. Only .txplayer and .json files are supported."));
        // A partly failed file: the message starts as an error and counts one session, yet the
        // player and the remaining session are stored. This is the third of the players counted
        // next, after the session taker and the photo file.
        QVERIFY2(result[5].second.startsWith(QStringLiteral("Error")), qPrintable(result[5].second));
        QVERIFY(result[5].second.contains(QStringLiteral("1 session(s)")));
        QVERIFY(result[6].second.startsWith(QStringLiteral("Error importing player data: ")));

        // Three players came in; the climber, the truncated and the failed file added none.
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM players")), playersBefore + 3);
        QCOMPARE(h.count(QStringLiteral(
                     "SELECT COUNT(*) FROM players WHERE id IN ('../x', 'trunc-1', 'nolist-1')")),
            0);
        // The other player's session keeps its player and its shots.
        QCOMPARE(QString::fromStdString(
                     h.db->queryValue(QStringLiteral("SELECT playerId FROM sessions WHERE id = 's-shared'"))
                         .get<std::string>()),
            QStringLiteral("owner-1"));
        // These are the ten match shots the builder made. Shots of the picked file stored under
        // the same series id would raise the number.
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM shots WHERE seriesId = 'ser-shared'")), 10);
        // The picked session is kept under a new id made from the old one with an import suffix.
        // In LIKE an underscore matches any one character and the percent sign any remainder.
        QCOMPARE(
            h.count(QStringLiteral(
                "SELECT COUNT(*) FROM sessions WHERE playerId = 'taker-1' AND id LIKE 's-shared_import_%'")),
            1);
        // The file's two shots hang on a series of the renamed session, so the series was given a
        // new id as well.
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM shots WHERE seriesId IN (SELECT id FROM series "
                                        "WHERE sessionId LIKE 's-shared_import_%')")),
            2);
        // The photo path was dropped; no photo file remains of any of them.
        QVERIFY(
            h.db->queryValue(QStringLiteral("SELECT photoPath FROM players WHERE id = 'photo-1'")).is_null());
        // This covers the failed file too: a photo written out before the failure has to be
        // removed again.
        QCOMPARE(QDir(playerPhotosDirectory()).entryList(QDir::Files).size(), 0);
        // The bad session is skipped and named; the good one of that file is stored.
        QVERIFY(log.contains(QStringLiteral("Skipped malformed session s-bad")));
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE playerId = 'paused-1'")), 1);

        // Nothing was written outside the application's folders.
        const QString root = h.home.path();
        QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString relative = QDir(root).relativeFilePath(files.next());
            // Allowed are the application's folder, hidden entries, the database and the fixtures
            // copied in above. The test on the database is by prefix, so SQLite's side files such
            // as tarvex.db-wal pass as well.
            const bool inApp = relative.startsWith(QLatin1String("Documents/Tarvex/"))
                || relative.startsWith(QLatin1String(".")) || relative.startsWith(QLatin1String("tarvex.db"))
                || names.contains(relative);
            QVERIFY2(inApp, qPrintable(relative));
        }
    }

    // A picked file far larger than any player is refused before it is read whole.
    void refusesAFileLargerThanAnyPlayer()
    {
        FilesHome h;
        const QString path = h.home.filePath(QStringLiteral("huge.txplayer"));
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // Resizing sets the length without writing content: 48 times 1048576 plus 1 is 50331649
        // bytes, one more than the bound.
        QVERIFY(huge.resize((qint64(48) << 20) + 1));
        huge.close();
        const int before = h.count(QStringLiteral("SELECT COUNT(*) FROM players"));
        const auto result = finished(h.files->importFiles({ { QStringLiteral("huge.txplayer"), path } }));
        QCOMPARE(result.size(), 1);
        QVERIFY2(
            result[0].second.contains(QStringLiteral("larger than 48 MB")), qPrintable(result[0].second));
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM players")), before);
    }

    // Files within the size bound whose text would become a tree far beyond any player's: refused,
    // saying why, before the tree is built.
    void refusesFilesThatWouldBecomeTooMuch_data()
    {
        // An empty fixture means that the test writes the file itself, and it picks what to write
        // by words in the fragment. A new row without a fixture, or a reworded message, must
        // therefore still lead to the intended branch.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("millions of tiny values")
            << QString()
            << QStringLiteral("the file holds more than 1500000 values, more than a player file holds");
        QTest::newRow("nested deep") << QStringLiteral("crafted_deep.txplayer")
                                     << QStringLiteral("the file nests deeper than 64 levels");
        QTest::newRow("one text longer than any photo")
            << QString()
            << QStringLiteral("the file holds a text longer than 4 MB, longer than any of a player file");
        QTest::newRow("texts of a photo's length past the file's bytes")
            << QString() << QStringLiteral("the file is larger than 48 MB, more than a player file holds");
        QTest::newRow("one object of thousands of keys")
            << QStringLiteral("crafted_many_keys.txplayer")
            << QStringLiteral(
                   "the file holds an object of more than 64 members, more than any of a player file");
        // Within the count and the bytes: over a million texts a little longer than a string keeps in itself.
        QTest::newRow("a million and more short texts")
            << QString()
            << QStringLiteral(
                   "the file holds values that would take more than 128 MB of memory, more than a player "
                   "file holds");
        // Nothing of a shooter: no name and no event with shots, whatever else it holds.
        QTest::newRow("an athlete document without player data")
            << QString()
            << QStringLiteral(
                   "the file holds no player data: an athlete without a name and no event with shots");
    }
    void refusesFilesThatWouldBecomeTooMuch()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, fragment);
        FilesHome h;
        const QString path = h.home.filePath(QStringLiteral("crafted.txplayer"));
        if (fixture.isEmpty()) {
            // Megabytes of text: written here rather than kept as a fixture.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The order of these branches matters. The memory message also contains "values", so
            // it has to be tested before the branch that looks for that word.
            if (fragment.contains(QStringLiteral("no player data"))) {
                // The thousand short texts make the file look filled, although it has no athlete's
                // name and its only event has an empty list of shots.
                QByteArray junk;
                for (int i = 0; i < 1000; ++i) {
                    junk.append(i == 0 ? "\"x\"" : ",\"x\"");
                }
                file.write(
                    "{\"athlete\":{\"nation\":\"NOR\"},\"competitions\":[{\"date\":\"2025-01-01T10:00:00Z\","
                    "\"events\":[{\"event_code\":\"AR\",\"shots\":[]}]}],\"notes\":["
                    + junk + "]}");
            } else if (fragment.contains(QStringLiteral("of memory"))) {
                QByteArray texts;
                texts.reserve(qsizetype(26000000));
                // Each text has 16 digits and takes 19 bytes with quotes and comma, about 24.7
                // million bytes in all. That stays under 48 MB, and 1300000 values stay under the
                // limit of 1500000, so only the memory estimate can refuse the file.
                for (int i = 0; i < 1300000; ++i) {
                    texts.append(i == 0 ? "\"" : ",\"");
                    texts.append(QByteArray::number(1000000000000000 + i));
                    texts.append('"');
                }
                file.write(
                    "{\"player\":{\"id\":\"p1\",\"name\":\"P\"},\"sessions\":[],\"notes\":[" + texts + "]}");
            } else if (fragment.contains(QStringLiteral("values"))) {
                QByteArray values;
                values.reserve(qsizetype(3200000));
                // Zeros and commas make 1600000 values in about 3.2 million bytes: over the limit
                // on values and far below the one on size.
                for (int i = 0; i < 1600000; ++i) {
                    values.append(i == 0 ? "0" : ",0");
                }
                file.write("{\"player\":{\"id\":\"p1\",\"name\":\"P\"},\"sessions\":[" + values + "]}");
            } else if (fragment.contains(QStringLiteral("larger"))) {
                // Each text as long as the reader takes, in an otherwise sound file: 13 of them, 52 MB.
                const QByteArray text = '"' + QByteArray(qsizetype(4) << 20, 'A') + '"';
                file.write("{\"player\":{\"id\":\"p1\",\"name\":\"P\",\"notes\":[" + text);
                // Starts at 1 because the first text was written together with the opening of the
                // document.
                for (int i = 1; i < 13; ++i) {
                    file.write("," + text);
                }
                file.write("]},\"sessions\":[]}");
            } else {
                // The photo's place, one byte past the bound, in an otherwise sound file.
                file.write("{\"player\":{\"id\":\"p1\",\"name\":\"P\",\"photoBase64\":\""
                    + QByteArray((qsizetype(4) << 20) + 1, 'A') + "\"},\"sessions\":[]}");
            }
        } else {
            QVERIFY(QFile::copy(tarvex::test::testDataPath(fixture), path));
        }
        const int before = h.count(QStringLiteral("SELECT COUNT(*) FROM players"));
        const auto result = finished(h.files->importFiles({ { QStringLiteral("crafted.txplayer"), path } }));
        QCOMPARE(result.size(), 1);
        // Looks for the fragment inside the message, so wording around it does not matter, and
        // prints the whole message on failure.
        QVERIFY2(result[0].second.contains(fragment), qPrintable(result[0].second));
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM players")), before);
    }

    // Checks encoding of photos by size and content, then decoding into the photos folder.
    void photoCodec()
    {
        FilesHome h;
        const QString small = writeImage(h.home.filePath(QStringLiteral("small.png")), 300, 400);
        const std::optional<QString> encoded = encodePlayerPhoto(small);
        QVERIFY(encoded);
        const QImage back = QImage::fromData(QByteArray::fromBase64(encoded->toLatin1()), "JPEG");
        // Both sides are below 512, so the photo keeps its size and is not enlarged.
        QCOMPARE(back.size(), QSize(300, 400));
        const QString tall = writeImage(h.home.filePath(QStringLiteral("tall.png")), 600, 1200);
        // Here the height is the longer side: 1200 becomes 512 and 600 becomes 256.
        QCOMPARE(QImage::fromData(QByteArray::fromBase64(encodePlayerPhoto(tall)->toLatin1())).size(),
            QSize(256, 512));
        QVERIFY(!encodePlayerPhoto(h.home.filePath(QStringLiteral("missing.png"))));
        // The name promises a PNG while the content is plain words, so the refusal must come from
        // reading the content. The file is closed first so the words are on disk.
        QFile text(h.home.filePath(QStringLiteral("notes.png")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("plain words");
        text.close();
        QVERIFY(!encodePlayerPhoto(text.fileName()));

        const std::optional<QString> first = decodePlayerPhoto(*encoded, QStringLiteral("ph-1"));
        // The short wait sets the two decodes apart in time. Both succeed for the same player, and
        // the later photo replaces the earlier one, so the folder holds a single file.
        QTest::qWait(2);
        const std::optional<QString> second = decodePlayerPhoto(*encoded, QStringLiteral("ph-1"));
        QVERIFY(first && second);
        QCOMPARE(QDir(playerPhotosDirectory()).entryList(QDir::Files),
            QStringList { QFileInfo(*second).fileName() });
        QVERIFY(!decodePlayerPhoto(QStringLiteral("***not base64***"), QStringLiteral("ph-1")));
    }

    // Feeds the decoder a document with several parts removed or spoiled, to separate what is
    // skipped with a warning from what quietly gets a default.
    void bundleDecoderSkipsAndDefaults()
    {
        QStringList warnings;
        // Keeps only the message and ignores the second argument. The list is captured by
        // reference and must outlive the decoding.
        const ImportWarning warn
            = [&warnings](const QString& message, const QString&) { warnings.append(message); };
        Json file = readJson(tarvex::test::testDataPath(QStringLiteral("hostile_paused_int.txplayer")));
        // A shot without its time cannot be kept: it is dropped and counted in skippedParts, and
        // the rest of its series stays.
        file["sessions"][0]["series"][0]["shots"][1].erase("timestamp");
        // A missing start time does not cost the session; it becomes the epoch, checked as 0
        // below. The unknown match type on the next line likewise becomes practice.
        file["sessions"][0].erase("startTime");
        file["sessions"][0]["matchType"] = "MatchType.match";
        file.erase("playerEvents");
        const PlayerBundle bundle = PlayerBundleCodec::decodePlayerBundle(file, warn);
        QCOMPARE(bundle.sessions.size(), 1);
        QCOMPARE(bundle.skippedSessions, 1);
        QCOMPARE(bundle.skippedParts, 1);
        QCOMPARE(bundle.sessions[0].matchType, MatchMode::practice);
        QCOMPARE(bundle.sessions[0].startTime.toMSecsSinceEpoch(), 0);
        QCOMPARE(bundle.sessions[0].series[0].shots.size(), 1);
        QCOMPARE(bundle.sessions[0].series[0].sightingShots.size(), 1);
        // The list of events was erased, yet one event is there, and it is not marked as primary.
        QCOMPARE(bundle.events.size(), 1);
        QVERIFY(!bundle.events[0].isPrimary);
        // Only the dropped session and the dropped shot are reported. The defaults for start time,
        // match type and events raise no warning.
        QCOMPARE(warnings.size(), 2);
        QVERIFY(warnings.contains(QStringLiteral("Skipped malformed session s-bad")));
        QVERIFY(
            warnings.contains(QStringLiteral("Skipped malformed shot in series ser-good (session s-good)")));

        // The optional fields are left out: the shot then counts as a match shot and not as an
        // inner ten. Whole numbers are accepted for x and y.
        const Shot plain = PlayerBundleCodec::shotFromFileMap(Json { { "x", 1 }, { "y", 2 }, { "score", 9 },
            { "decimalScore", 9.5 }, { "timestamp", "2024-01-01T10:00:00" } });
        QCOMPARE(plain.type, ShotType::match);
        QVERIFY(!plain.isInnerTen);
        // A coordinate given as the text "1" is not converted to a number; the reader throws.
        QVERIFY_THROWS_EXCEPTION(std::exception,
            PlayerBundleCodec::shotFromFileMap(Json { { "x", "1" }, { "y", 2 }, { "score", 9 },
                { "decimalScore", 9.5 }, { "timestamp", "2024-01-01T10:00:00" } }));
    }
};

// The moc output is included after this line because the class with Q_OBJECT is declared in a
// source file, not in a header.
TARVEX_TEST_GUILESS_MAIN(tst_PlayerFiles)
#include "tst_player_files.moc"
