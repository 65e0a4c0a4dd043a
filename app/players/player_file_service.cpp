/*
 * Carries players between the database and JSON files in both directions. An export gathers
 * sessions, events and the photo into one document, leaves a copy of the photo in the export
 * directory, and moves that copy next to the written file. An import parses a picked file, checks
 * the player id, restores the photo and then stores player, events, sessions and biometrics in one
 * transaction. The file operations are coroutines that report many failures as text in their
 * results, and a QPointer tells them after an await whether the service still exists.
 */
#include "players/player_file_service.h"
#include "platform/exported_file.h"

#include "platform/bounded_read.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/paths.h"
#include "players/athlete_results.h"
#include "players/biometric_rows.h"
#include "players/player_bundle_codec.h"
#include "players/player_file_names.h"
#include "players/player_photo_codec.h"
#include "players/player_saves.h"
#include "storage/database.h"
#include "training/event_rules.h"
#include "training/record_error.h"
#include "training/record_values.h"
#include "training/session_reader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>

#include <functional>

#include <stdexcept>

namespace tarvex::players
{

namespace
{

constexpr char kPlayerFileTag[] = "PlayerFileService";
const QString kInvalidFileType
    = QStringLiteral("Invalid file type. Only .txplayer and .json files are supported.");

// Holds the session-level fields and the series. Shot biometrics and the "biometrics" object are
// not written here; exportPlayerFile adds them to the returned object.
Json fullSessionObject(const training::Session& session)
{
    Json map = Json::object();
    map["id"] = session.id;
    map["playerId"] = session.playerId;
    map["matchType"] = training::toStoredName(session.matchType);
    map["targetType"] = training::toStoredName(session.targetType);
    map["status"] = session.status;
    map["totalScore"] = session.totalScore;
    map["totalDecimalScore"] = session.totalDecimalScore;
    map["startTime"] = training::isoJson(session.startTime);
    map["lastUpdated"] = training::isoJson(session.lastUpdated);
    map["duration"] = training::wholeSeconds(session.duration);
    map["includedPrepTime"] = session.includedPrepTime;
    map["includedSightingTime"] = session.includedSightingTime;
    map["currentPhase"] = training::toStoredName(session.currentPhase);
    map["remainingTime"] = training::wholeSeconds(session.remainingTime);
    map["shotsRemaining"] = session.shotsRemaining;
    map["isPaused"] = session.isPaused;
    Json series = Json::array();
    for (const training::Series& one : session.series) {
        // A series is written with the match type and id of its session, which it gets as
        // arguments here.
        series.push_back(one.toTransferMap(session.matchType, session.id));
    }
    map["series"] = std::move(series);
    return map;
}

// The player id is left out on purpose of the layout: an import gives each event the id its player
// is stored under, which may differ from the one in the file.
Json eventObject(const PlayerEvent& event)
{
    return Json { { "eventType", training::toStoredName(event.eventType) }, { "isPrimary", event.isPrimary },
        { "bestScore", event.bestScore }, { "avgScore", event.avgScore },
        { "totalSessions", event.totalSessions }, { "lastUsedAt", training::isoJson(event.lastUsedAt) } };
}

// Accepts "photo.jpg" but not "img/photo.jpg". The "." test is needed because that name has no
// separator and no "..", so isSafeRecordId lets it through; the empty name is tested for the same
// reason.
bool isBareFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && isSafeRecordId(name) && QFileInfo(name).fileName() == name;
}

// Compares in lower case, so "ANN.TXPLAYER" is accepted like "ann.txplayer". Only the name is
// looked at; the content is judged later by the parser.
bool hasPlayerFileSuffix(const QString& name)
{
    const QString lower = name.toLower();
    return lower.endsWith(kPlayerFileSuffix) || lower.endsWith(QLatin1String(".json"));
}

// A fresh id for one that is taken: the old id, "_import_" and the milliseconds.
QString importedId(const QString& id, const std::function<bool(const QString&)>& taken)
{
    // The clock is read once, so every candidate shares the same base and differs only in its
    // counter.
    const QString base
        = id + QStringLiteral("_import_") + QString::number(QDateTime::currentMSecsSinceEpoch());
    QString candidate = base;
    // Counting starts at 2 because the plain base is the first try: for "p1" at millisecond 1000
    // the order is "p1_import_1000", "p1_import_1000_2", "p1_import_1000_3". The loop ends at the
    // first id that `taken` turns down, so that function has to know about ids that are handed out
    // but not yet stored.
    for (int n = 2; taken(candidate); ++n) {
        candidate = base + QLatin1Char('_') + QString::number(n);
    }
    return candidate;
}

// Fetches at most one row and only its id column, since just the existence matters. The id is
// bound as a parameter.
bool rowExists(storage::Database& db, const QString& table, const QString& id)
{
    return !db.query(table, QStringLiteral("id = ?"), { id }, {}, 1, { QStringLiteral("id") }).isEmpty();
}

} // namespace

// A null `biometrics` is replaced by the default implementation, so the other methods call
// m_biometrics without a null test.
PlayerFileService::PlayerFileService(storage::DatabaseHelper& helper, PlayerRepository& players,
    training::SessionStore& sessions, std::shared_ptr<PlayerFileBiometrics> biometrics, QObject* parent)
    : QObject(parent)
    , m_helper(helper)
    , m_players(players)
    , m_sessions(sessions)
    , m_biometrics(biometrics ? std::move(biometrics) : std::make_shared<PlayerFileBiometrics>())
{
}

// This folder has two roles: exports put their photo copy here before it is moved beside the file,
// and imports look here for a photo that the file gives by name. When the subfolder cannot be
// made, the documents folder itself takes over; nothing is returned if that fails as well.
std::optional<QString> PlayerFileService::playerExportDirectory()
{
    const QString documents = Paths::applicationDocuments();
    if (documents.isEmpty()) {
        return std::nullopt;
    }
    const QString folder = documents + QStringLiteral("/Tarvex_Exports");
    if (QDir().mkpath(folder)) {
        return folder;
    }
    debugLog(kPlayerFileTag, QStringLiteral("Error creating export directory: ") + folder);
    if (QDir().mkpath(documents)) {
        return documents;
    }
    return std::nullopt;
}

// Gives only the place where the file dialogs open. Unlike playerExportDirectory it creates
// nothing, so a home folder without "Downloads" yields no value and the dialogs start without a
// folder.
std::optional<QString> PlayerFileService::playerExportFolder()
{
    const QString home = Paths::home();
    if (home.isEmpty()) {
        return std::nullopt;
    }
    const QString downloads = home + QStringLiteral("/Downloads");
    return QFileInfo(downloads).isDir() ? std::optional<QString>(downloads) : std::nullopt;
}

void PlayerFileService::writeDocument(const QString& path, const Json& document, int indent)
{
    writeExportedFile(path, QByteArray::fromStdString(document.dump(indent)));
}

// Assembles the document from data that is already loaded and does not query the database itself.
// `biometrics` is keyed by session id.
Json PlayerFileService::exportPlayerFile(const QList<training::Session>& sessions,
    const QHash<QString, Json>& biometrics, const QList<PlayerEvent>& events, Json playerObject) const
{
    Json eventList = Json::array();
    for (const PlayerEvent& event : events) {
        eventList.push_back(eventObject(event));
    }
    Json sessionList = Json::array();
    for (const training::Session& session : sessions) {
        Json object = fullSessionObject(session);
        // Has to follow fullSessionObject, because the biometric values go into the shot objects
        // that it has just built.
        m_biometrics->attachShotBiometrics(session, object);
        const auto it = biometrics.constFind(session.id);
        // A missing or empty biometrics object leaves the key out altogether instead of writing an
        // empty one.
        if (it != biometrics.cend() && it->is_object() && !it->empty()) {
            object["biometrics"] = *it;
        }
        sessionList.push_back(std::move(object));
    }
    return Json { { "exportVersion", "2.1" },
        { "exportDate", training::isoJson(QDateTime::currentDateTime()) },
        { "player", std::move(playerObject) }, { "playerEvents", std::move(eventList) },
        { "sessions", std::move(sessionList) } };
}

// The player is taken by value so that the coroutine owns its copy while it is suspended. Apart
// from the document, the result says whether the sessions could be read.
QCoro::Task<PlayerFileService::ExportDocument> PlayerFileService::buildExportDocument(Player player)
{
    QPointer<PlayerFileService> self(this);
    ExportDocument out;
    QList<training::Session> sessions;
    try {
        storage::Database* db = co_await m_helper.database();
        sessions = training::SessionReader::recoverSessionsWhere(
            *db, QStringLiteral("playerId = ?"), { player.id }, -1);
        m_biometrics->hydrateShots(sessions);
    } catch (const std::exception& e) {
        // The export goes on after a failed read, with the sessions loaded up to then: none if the
        // query failed, or those of the query if only putting back the headband values failed. The
        // flag lets a caller tell this from a player who has no sessions.
        debugLog(kPlayerFileTag, QStringLiteral("Error reading sessions for export: ") + errorText(e));
        out.sessionsRead = false;
    }
    // The service may have been destroyed while the read was suspended. The QPointer is null in
    // that case, and throwing here keeps m_players from being used.
    if (!self) {
        throw std::runtime_error("player file service went away");
    }
    const QList<PlayerEvent> events = co_await m_players.getPlayerEvents(player.id);
    Json playerObject = player.toMap();
    const QString photo = player.photoPath.value_or(QString());
    // The photo travels in two ways: as a file copy named in "photoPath" and as text in
    // "photoBase64". Each is tried on its own, so one can fail without the other.
    if (!photo.isEmpty() && QFileInfo(photo).isFile()) {
        if (const std::optional<QString> folder = playerExportDirectory()) {
            const QString target = QDir(*folder).filePath(photoCopyFileName(player.id));
            // An older copy has to go first, because QFile::copy does not overwrite. When the
            // player's photo already is that very file, removing it would destroy the original,
            // hence the comparison of absolute paths.
            if (QFileInfo(target).absoluteFilePath() != QFileInfo(photo).absoluteFilePath()) {
                QFile::remove(target);
            }
            // If source and target are the same file, it exists already and the copy is skipped.
            if (QFileInfo(target).exists() || QFile::copy(photo, target)) {
                // The file carries the bare name, since an import accepts no path here and looks
                // the name up in its own export directory.
                playerObject["photoPath"] = photoCopyFileName(player.id);
                debugLog(kPlayerFileTag, QStringLiteral("Exported photo to: ") + target);
            } else {
                debugLog(kPlayerFileTag, QStringLiteral("Error exporting photo: cannot copy to ") + target);
            }
        }
    }
    if (!photo.isEmpty()) {
        if (const std::optional<QString> encoded = encodePlayerPhoto(photo)) {
            playerObject["photoBase64"] = *encoded;
        }
    }
    // The biometrics source takes JSON objects, and an "id" member is what it is given to find
    // each session by.
    QList<Json> ids;
    for (const training::Session& session : sessions) {
        ids.append(Json { { "id", session.id } });
    }
    const QHash<QString, Json> biometrics = m_biometrics->sessionBiometrics(player.id, ids);
    out.document = exportPlayerFile(sessions, biometrics, events, std::move(playerObject));
    co_return out;
}

QCoro::Task<Json> PlayerFileService::buildPlayerExportMap(Player player)
{
    // Passes on the document alone, for callers that do not look at the sessionsRead flag.
    co_return (co_await buildExportDocument(std::move(player))).document;
}

// Brings the photo of a file into place and rewrites "photoPath" in the given object to match. The
// embedded photo is tried first, then a file of the export directory. The returned list names the
// files written here, so that the caller can delete them if the import fails later.
QStringList PlayerFileService::restorePlayerPhoto(Json& player)
{
    QStringList written;
    const QString id = jsonString(player, "id");
    const QString embedded = jsonString(player, "photoBase64");
    if (!embedded.isEmpty()) {
        // An embedded photo that cannot be decoded is not an error; control falls through to the
        // file name below.
        if (const std::optional<QString> path = decodePlayerPhoto(embedded, id)) {
            player["photoPath"] = *path;
            debugLog(kPlayerFileTag, QStringLiteral("Imported embedded photo to: ") + *path);
            written.append(*path);
            return written;
        }
    }
    const QString name = jsonString(player, "photoPath");
    if (name.isEmpty()) {
        return written;
    }
    if (!isBareFileName(name)) {
        // A file may name a photo of the export folder, never any other place.
        debugLog(kPlayerFileTag, QStringLiteral("Photo path dropped: not a file name of the export folder"));
        player["photoPath"] = nullptr;
        return written;
    }
    const std::optional<QString> folder = playerExportDirectory();
    if (!folder) {
        return written;
    }
    const QString source = QDir(*folder).filePath(name);
    // A name without a file behind it is cleared, so the stored player does not point to a photo
    // that is not there.
    if (!QFileInfo(source).isFile()) {
        debugLog(kPlayerFileTag, QStringLiteral("Photo file not found: ") + source);
        player["photoPath"] = nullptr;
        return written;
    }
    const QString photos = playerPhotosDirectory();
    // The milliseconds give each import its own file name, so an earlier photo of the same player
    // is not in the way of the copy.
    const QString target = photos + QLatin1Char('/') + storedPhotoPrefix(id)
        + QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".jpg");
    // The order of the tests matters. With an empty photos folder the target would start at the
    // root of the file system, so that case has to stop the chain before anything is created or
    // copied.
    if (photos.isEmpty() || !QDir().mkpath(photos) || !QFile::copy(source, target)) {
        debugLog(kPlayerFileTag, QStringLiteral("Error importing photo: cannot copy ") + source);
        player["photoPath"] = nullptr;
        return written;
    }
    player["photoPath"] = target;
    debugLog(kPlayerFileTag, QStringLiteral("Imported photo to: ") + target);
    written.append(target);
    return written;
}

// Stores one parsed file and answers with a message, for failures too. A problem with the player
// row abandons the whole import, while a single event, session or biometrics section that fails is
// skipped and the rest is kept.
QCoro::Task<QString> PlayerFileService::importPlayerData(Json file)
{
    QPointer<PlayerFileService> self(this);
    QStringList photos;
    try {
        if (!file.is_object() || !file.contains("player") || !file["player"].is_object()) {
            throw training::RecordError(QStringLiteral("the file has no player"));
        }
        debugLog(kPlayerFileTag,
            QStringLiteral("Import file version: ")
                + jsonString(file, "exportVersion", QStringLiteral("1.0")));
        // Comes before decoding, because the bundle is read from this same object and should see
        // the rewritten photo path.
        photos = restorePlayerPhoto(file["player"]);
        PlayerBundle bundle = PlayerBundleCodec::decodePlayerBundle(file, logImportWarning);
        Player& player = bundle.player;
        debugLog(kPlayerFileTag,
            QStringLiteral("Importing player: ") + player.name + QStringLiteral(" (") + player.id
                + QLatin1Char(')'));

        storage::Database* db = co_await m_helper.database();
        // Starts with the sessions that decoding already dropped, so the final message counts them
        // together with those that fail to save.
        int sessionsNotStored = bundle.skippedSessions;
        int eventsNotStored = 0;
        {
            // An immediate transaction takes the write lock at its start, so an id that rowExists
            // finds free cannot be taken by another connection before the insert.
            storage::Database::Transaction tx(*db, storage::TransactionBehavior::Immediate);
            if (rowExists(*db, QStringLiteral("players"), player.id)) {
                // importFiles turns away a known id before it calls this method; for a caller
                // without that check the player is added under a new id instead of replacing the
                // stored one. The change has to come before the rows below, which all refer to
                // player.id.
                player.id = importedId(player.id,
                    [db](const QString& id) { return rowExists(*db, QStringLiteral("players"), id); });
                debugLog(
                    kPlayerFileTag, QStringLiteral("Creating new player with modified ID: ") + player.id);
            }
            // The player row goes in first, as events and sessions refer to it. Its failure is not
            // caught here and ends the import.
            co_await m_players.insertPlayerRow(player);
            if (!self) {
                throw std::runtime_error("player file service went away");
            }
            // The loop works on a copy, since the event is given the id the player was stored
            // under.
            for (PlayerEvent event : bundle.events) {
                event.playerId = player.id;
                try {
                    insertPlayerEventRow(*db, event);
                } catch (const std::exception& e) {
                    ++eventsNotStored;
                    debugLog(
                        kPlayerFileTag, QStringLiteral("Error persisting player event: ") + errorText(e));
                }
            }
            debugLog(kPlayerFileTag, QStringLiteral("Imported %1 player events").arg(bundle.events.size()));

            // Biometrics are keyed by the session ids of the file, so this maps each of those to
            // the id the session was stored under.
            QHash<QString, QString> storedIds;
            // Series ids already used by this import, including those whose session has not been
            // saved yet.
            QSet<QString> seriesIds;
            for (training::Session session : bundle.sessions) {
                // Kept before any renaming, because the biometrics lookup needs the id as the file
                // has it.
                const QString fileId = session.id;
                session.playerId = player.id;
                // A session the file does not place in an event goes by its target family, not
                // under whichever event the player has first.
                session.eventType = training::sessionEventType(
                    session.eventType, session.targetType, primaryEventType(player));
                // An id another session holds would move that session (and its series) to this player.
                if (rowExists(*db, QStringLiteral("sessions"), session.id)
                    || storedIds.contains(session.id)) {
                    session.id = importedId(session.id,
                        [db](const QString& id) { return rowExists(*db, QStringLiteral("sessions"), id); });
                }
                // Runs after the session has its final id, which every series has to carry.
                for (training::Series& series : session.series) {
                    series.sessionId = session.id;
                    // A look at the table is not enough: the series of the current session have no
                    // rows yet. If a session holds two series with the id "a", the first keeps it
                    // and the set makes the second one "a_import_" plus the milliseconds.
                    const auto taken = [db, &seriesIds](const QString& id) {
                        return seriesIds.contains(id) || rowExists(*db, QStringLiteral("series"), id);
                    };
                    if (taken(series.id)) {
                        series.id = importedId(series.id, taken);
                    }
                    seriesIds.insert(series.id);
                }
                try {
                    co_await m_sessions.saveSessionCritical(session);
                    // Recorded only after a successful save, so the biometrics of a session that
                    // failed find no entry below and are passed over.
                    storedIds.insert(fileId, session.id);
                } catch (const std::exception& e) {
                    ++sessionsNotStored;
                    debugLog(kPlayerFileTag, QStringLiteral("Error persisting session: ") + errorText(e));
                }
                // Each save can suspend, so the service is tested again before the next round uses
                // m_sessions. Throwing leaves the block without reaching the commit.
                if (!self) {
                    throw std::runtime_error("player file service went away");
                }
            }

            int withBiometrics = 0;
            for (auto it = bundle.biometrics.cbegin(); it != bundle.biometrics.cend(); ++it) {
                // An unknown key gives an empty string, which stands for a session that was not
                // stored.
                const QString sessionId = storedIds.value(it.key());
                if (sessionId.isEmpty()) {
                    continue;
                }
                // A failing section is logged and the session stays stored. It does not count
                // towards the numbers in the returned message.
                try {
                    const BiometricRowSet rows = biometricSectionToRows(it.value(), sessionId);
                    insertBiometricStreams(*db, rows, sessionId);
                    insertBiometricSampleMarkers(*db, rows, player.id, sessionId);
                    // Placed after the stream rows are inserted, since the focus values of the
                    // shots are filled in from them.
                    backfillShotFocusFromStreams(*db, sessionId);
                    ++withBiometrics;
                } catch (const std::exception& e) {
                    debugLog(kPlayerFileTag,
                        QStringLiteral("Import: biometrics failed for session ") + sessionId
                            + QStringLiteral(": ") + errorText(e));
                }
            }
            if (!bundle.biometrics.isEmpty()) {
                debugLog(kPlayerFileTag,
                    QStringLiteral("Imported biometrics for %1 session(s)").arg(withBiometrics));
            }
            // The player row came in with its totals reset: its best and average are those of the
            // sessions the file brought, by their stored totals.
            training::SessionStore::recomputePlayerBestAndAverage(*db, player.id);
            // Nothing above is kept unless this line is reached; an exception that leaves the
            // block earlier goes to the outer handler.
            tx.commit();
        }
        // Called once the transaction is over, so the repository reads the committed rows.
        co_await m_players.getRecentPlayers();
        // A partial import begins with "Error:" although the player is stored. With one lost
        // session, no lost event and two skipped parts, the text for Ann reads "Error: Player Ann
        // imported, but 1 session(s), 0 event(s) and 2 series or shot(s) were not stored."
        if (sessionsNotStored > 0 || eventsNotStored > 0 || bundle.skippedParts > 0) {
            co_return QStringLiteral(
                "Error: Player %1 imported, but %2 session(s), %3 event(s) and %4 series or "
                "shot(s) were not stored.")
                .arg(player.name)
                .arg(sessionsNotStored)
                .arg(eventsNotStored)
                .arg(bundle.skippedParts);
        }
        co_return QStringLiteral("Player ") + player.name + QStringLiteral(" imported successfully.");
    } catch (const std::exception& e) {
        // Photo files lie outside the database transaction, so they have to be deleted by hand
        // when the import fails.
        for (const QString& photo : photos) {
            QFile::remove(photo);
        }
        debugLog(kPlayerFileTag, QStringLiteral("Error in _importPlayerData: ") + errorText(e));
        co_return QStringLiteral("Error importing player data: ") + errorText(e);
    }
}

// Handles the files one after another and adds one entry per file, in the order picked. A file
// that fails gets its error as the message and the next one is still tried.
QCoro::Task<PlayerFileService::ImportResult> PlayerFileService::importFiles(QList<shell::PickedFile> files)
{
    QPointer<PlayerFileService> self(this);
    ImportResult result;
    for (const shell::PickedFile& picked : files) {
        if (!hasPlayerFileSuffix(picked.name)) {
            result.append({ picked.name, kInvalidFileType });
            continue;
        }
        QString message;
        try {
            QFile file(picked.path);
            if (!file.open(QIODevice::ReadOnly)) {
                throw std::runtime_error(file.errorString().toStdString());
            }
            // The read is bounded, so an oversized file is refused without being loaded whole.
            const std::optional<QByteArray> bytes = readAtMost(file, kPlayerFileMaxBytes);
            if (!bytes) {
                throw std::runtime_error(
                    QStringLiteral("the file is larger than %1 MB, more than a player file holds")
                        .arg(kPlayerFileMaxBytes >> 20)
                        .toStdString());
            }
            Json map = PlayerBundleCodec::parseFileText(*bytes);
            if (isAthleteResultsDocument(map)) {
                debugLog(kPlayerFileTag, QStringLiteral("Foreign athlete format detected: ") + picked.name);
                // Converted into the layout of a player file, so the steps below need not know
                // where the data came from.
                map = convertAthleteResults(map);
            }
            const Json* playerObject = jsonMember(map, "player");
            if (!playerObject) {
                throw std::runtime_error("the file has no player");
            }
            // Only the player object is read at this point, to learn the id before any photo or
            // row is written.
            const QString id = Player::fromMap(PlayerBundleCodec::readablePlayerObject(*playerObject)).id;
            // The empty id needs its own test because isSafeRecordId accepts it. The check has to
            // come before importPlayerData, which builds a photo file name from the id.
            if (id.isEmpty() || !isSafeRecordId(id)) {
                throw std::runtime_error("invalid player id");
            }
            // A duplicate is refused here instead of being stored under a new id. This also covers
            // two picked files with the same player: once the first is stored, the second gets
            // this message.
            if (co_await m_players.playerExists(id)) {
                message = QStringLiteral("Player with ID ") + id
                    + QStringLiteral(
                        " already exists. Use the \"Import with options\" function to handle duplicates.");
            } else {
                if (!self) {
                    throw std::runtime_error("player file service went away");
                }
                message = co_await importPlayerData(std::move(map));
            }
        } catch (const std::exception& e) {
            debugLog(kPlayerFileTag,
                QStringLiteral("Error importing player from ") + picked.name + QStringLiteral(": ")
                    + errorText(e));
            message = QStringLiteral("Error: ") + errorText(e);
        }
        result.append({ picked.name, message });
    }
    co_return result;
}

QCoro::Task<PlayerFileService::ImportResult> PlayerFileService::importPlayerFile(
    shell::SystemActions& actions)
{
    const QString title = QStringLiteral("Import Players");
    QList<shell::PickedFile> files;
    try {
        files = actions.openFiles(title, playerExportFolder().value_or(QString()), QString());
    } catch (const std::exception& e) {
        debugLog(
            kPlayerFileTag, QStringLiteral("Error configuring file picker with directory: ") + errorText(e));
        // Second attempt without a start folder, in case that folder was the trouble. If this call
        // throws too, the error goes to the caller.
        files = actions.openFiles(title, QString(), QString());
    }
    if (files.isEmpty()) {
        debugLog(kPlayerFileTag, QStringLiteral("No files selected"));
        // An empty selection gives a single entry under "error" in place of a file name, so the
        // result is not empty.
        co_return ImportResult { { QStringLiteral("error"), QStringLiteral("No files selected") } };
    }
    co_return co_await importFiles(std::move(files));
}

// Returns the path of the written file on success. A cancelled dialog and a failure also come back
// as text, so the caller has to tell the cases apart by the string.
QCoro::Task<QString> PlayerFileService::exportPlayerWithDialog(Player player, shell::SystemActions& actions)
{
    try {
        debugLog(kPlayerFileTag,
            QStringLiteral("Starting export for player: ") + player.name + QStringLiteral(" (") + player.id
                + QLatin1Char(')'));
        const Json document = co_await buildPlayerExportMap(player);
        const QString name = interactiveExportFileName(player);
        const std::optional<QString> start = playerExportFolder();
        // With a start folder the dialog gets a full path, otherwise just the suggested file name.
        const std::optional<QString> chosen = actions.saveFile(QStringLiteral("Export Player Data"),
            start ? QDir(*start).filePath(name) : name, QStringLiteral("Tarvex player files (*.txplayer)"));
        if (!chosen) {
            co_return QStringLiteral("Export cancelled");
        }
        writeDocument(*chosen, document);
        debugLog(kPlayerFileTag, QStringLiteral("Player data exported to: ") + *chosen);
        // Done after the document is written, so a failed write leaves the photo copy in the
        // export directory.
        moveStagedPhotoInto(player.id, QFileInfo(*chosen).absolutePath());
        co_return *chosen;
    } catch (const std::exception& e) {
        debugLog(kPlayerFileTag, QStringLiteral("Error exporting player data: ") + errorText(e));
        co_return QStringLiteral("Error: ") + errorText(e);
    }
}

// Brings the photo copy that buildExportDocument left in the export directory next to the exported
// file, under the same name. Does nothing if there is no such copy.
void PlayerFileService::moveStagedPhotoInto(const QString& playerId, const QString& folder)
{
    const std::optional<QString> staging = playerExportDirectory();
    if (!staging) {
        return;
    }
    const QString copy = QDir(*staging).filePath(photoCopyFileName(playerId));
    const QString beside = QDir(folder).filePath(photoCopyFileName(playerId));
    // If the player file was saved in the export directory itself, both paths are the same and the
    // photo is already in place; going on would delete it.
    if (QFileInfo(copy).isFile()
        && QFileInfo(copy).absoluteFilePath() != QFileInfo(beside).absoluteFilePath()) {
        // QFile::copy does not replace an existing file, so an older photo is removed first. The
        // copy in the export directory is deleted only once the new one has been written.
        QFile::remove(beside);
        if (QFile::copy(copy, beside)) {
            QFile::remove(copy);
        }
    }
}

// Writes one file per player into a chosen folder and adds one entry per player id, holding a path
// or an error text. Players whose id is in `refused` are reported without their data being read.
QCoro::Task<PlayerFileService::SelectedExportResult> PlayerFileService::writeSelectedPlayerFiles(
    QList<Player> players, shell::SystemActions& actions, QSet<QString> refused)
{
    const std::optional<QString> start = playerExportFolder();
    const std::optional<QString> folder
        = actions.chooseFolder(QStringLiteral("Choose export folder"), start.value_or(QString()));
    if (!folder || folder->isEmpty()) {
        co_return SelectedExportResult { { QStringLiteral("error"), QStringLiteral("Export cancelled") } };
    }
    SelectedExportResult results;
    // A copy: the caller's list may change while the files are written.
    for (const Player& player : std::as_const(players)) {
        if (refused.contains(player.id)) {
            results.append({ player.id, QStringLiteral("Error: PIN not verified") });
            continue;
        }
        try {
            const Json document = co_await buildPlayerExportMap(player);
            // The name contains the id, so two players with the same name and category but the ids
            // "p1" and "p2" get separate files.
            const QString path = QDir(*folder).filePath(interactiveExportFileName(player));
            writeDocument(path, document);
            moveStagedPhotoInto(player.id, *folder);
            results.append({ player.id, path });
            debugLog(kPlayerFileTag,
                QStringLiteral("Exported player ") + player.name + QStringLiteral(" to: ") + path);
        } catch (const std::exception& e) {
            debugLog(kPlayerFileTag,
                QStringLiteral("Error exporting player ") + player.name + QStringLiteral(": ")
                    + errorText(e));
            // The error belongs to this player alone; the loop goes on with the next one.
            results.append({ player.id, QStringLiteral("Error: ") + errorText(e) });
        }
    }
    co_return results;
}

} // namespace tarvex::players

#include "moc_player_file_service.cpp"
