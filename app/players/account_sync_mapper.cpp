/*
 * Builds the maps an account push sends and turns pulled maps back into stored sessions. Going
 * out, a player's sessions are read from the database, mapped, passed through the transfer
 * document and copied from there into the bundle. Coming in, each map is keyed by its localId or
 * id, checked against the ids already stored, rebuilt as a finished session without shots and
 * saved, after which the player's figures are recomputed once. Both directions share the database
 * helper, and sessionFromCloud reads the same total names that sessionToCloudMap writes.
 */
#include "players/account_sync_mapper.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/player_transfer_service.h"
#include "training/event_rules.h"
#include "training/event_type.h"
#include "training/session_reader.h"
#include "training/session_store.h"

#include <QDateTime>
#include <QSet>

#include <cmath>

namespace tarvex::players
{

// Both references are kept, so the repository and the helper must outlive the mapper and every
// task it has started.
AccountSyncMapper::AccountSyncMapper(PlayerRepository& players, storage::DatabaseHelper& helper)
    : m_players(players)
    , m_helper(helper)
{
}

QCoro::Task<AccountBundle> AccountSyncMapper::buildAccountBundle(QString playerId)
{
    AccountBundle bundle;
    const std::optional<Player> player = co_await m_players.getPlayerWithEvents(playerId);
    if (!player) {
        co_return bundle;
    }
    QList<Json> maps;
    // A failure while reading sessions does not stop the push: the bundle still carries the
    // profile and the maps gathered up to then.
    try {
        storage::Database* db = co_await m_helper.database();
        for (const training::Session& session : training::SessionReader::recoverSessionsWhere(
                 *db, QStringLiteral("playerId = ?"), { playerId }, -1)) {
            maps.append(sessionToCloudMap(session));
        }
    } catch (const std::exception& e) {
        debugLog("AccountSyncMapper", QStringLiteral("Error reading sessions: ") + errorText(e));
    }
    // file is const, so operator[] below cannot add a missing key: the transfer document has to
    // contain "sessions", even when the list is empty.
    const Json file
        = buildPlayerTransferMap(*player, maps, std::nullopt, {}, QDateTime::currentDateTimeUtc());
    if (const Json* profile = jsonMember(file, "player")) {
        bundle.player = *profile;
        // The PIN is removed from the bundle's own copy; erasing a key that is absent does
        // nothing.
        bundle.player.erase("pin");
    }
    for (const Json& session : file["sessions"]) {
        if (!session.is_object()) {
            continue;
        }
        Json copy = session;
        // Only a text id is copied. A numeric id 17 gives an empty localId, and accountSessionKey
        // then falls through to "id" and answers "17".
        copy["localId"] = session.contains("id") && session["id"].is_string() ? session["id"] : Json("");
        copy["appSource"] = "competition";
        bundle.sessions.append(std::move(copy));
    }
    co_return bundle;
}

Json AccountSyncMapper::sessionToCloudMap(const training::Session& session)
{
    Json map = session.toTransferMap();
    // A sum of one-decimal scores carries the binary rest of each (116.50000000000001); the total
    // goes out as it is printed, with one decimal.
    const double total = std::round(session.totalDecimalScore * 10.0) / 10.0;
    // The same rounded value goes out under both names, so a reader that knows either one gets the
    // same total.
    map["totalDecimalScore"] = total;
    map["decimalTotalScore"] = total;
    return map;
}

namespace
{

// A number as the cloud map holds it: numbers unchanged, decimal text parsed, anything else 0.
double cloudNumber(const Json& value)
{
    if (value.is_number()) {
        return value.get<double>();
    }
    if (value.is_string()) {
        bool ok = false;
        const double parsed = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        return ok && std::isfinite(parsed) ? parsed : 0.0;
    }
    return 0.0;
}

// Earlier keys win, and a null value counts as absent, so the next key is tried. The pointer
// refers into the map and is valid only while the map lives unchanged.
const Json* firstPresent(const Json& map, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (const auto it = map.find(key); it != map.end() && !it->is_null()) {
            return &*it;
        }
    }
    return nullptr;
}

// An empty localId does not end the search, so "id" still gets its turn. Whole numbers become
// text; fractions, nulls and other kinds are passed over.
QString remoteId(const Json& map)
{
    for (const char* key : { "localId", "id" }) {
        if (const auto it = map.find(key); it != map.end()) {
            if (it->is_string()) {
                const QString text = QString::fromStdString(it->get<std::string>());
                if (!text.isEmpty()) {
                    return text;
                }
            } else if (it->is_number_integer()) {
                return QString::number(it->get<qint64>());
            }
        }
    }
    return {};
}

} // namespace

// Import uses this same key to recognise stored sessions. A map that is not an object has no
// members to find and gives the empty key.
QString accountSessionKey(const Json& map)
{
    return remoteId(map);
}

training::Session AccountSyncMapper::sessionFromCloud(
    const QString& playerId, const QString& sessionId, const Json& map)
{
    training::Session session;
    session.id = sessionId;
    session.playerId = playerId;
    session.status = training::kSessionComplete;
    session.currentPhase = training::MatchPhase::complete;
    // The document names the session's own mode; a 40-shot match or a practice pulled back is not a
    // 60-shot match. A document without one, or with a name no mode has, stays a 60-shot match.
    session.matchType = training::tryFromStoredName<training::MatchMode>(
        map.is_object() ? jsonString(map, "matchType") : QString())
                            .value_or(training::MatchMode::match60);
    session.duration = std::chrono::milliseconds(0);
    session.includedPrepTime = false;
    session.includedSightingTime = false;
    session.remainingTime = std::chrono::milliseconds(0);
    session.shotsRemaining = 0;
    session.lastUpdated = QDateTime::currentDateTime();
    const QString eventName = map.is_object() ? jsonString(map, "eventType") : QString();
    const training::EventType event = training::fromStoredName<training::EventType>(eventName);
    session.targetType = training::targetTypeForEvent(event);
    // The decimal total is preferred under either of its names, and the plain total is the last
    // resort: a map with only totalScore 580 gets 580 for both totals.
    const Json* decimal = map.is_object()
        ? firstPresent(map, { "decimalTotalScore", "totalDecimalScore", "totalScore" })
        : nullptr;
    session.totalDecimalScore = decimal ? cloudNumber(*decimal) : 0.0;
    const Json* total = map.is_object() ? firstPresent(map, { "totalScore" }) : nullptr;
    session.totalScore = total ? cloudNumber(*total) : 0.0;
    const QDateTime start = map.is_object()
        ? QDateTime::fromString(jsonString(map, "startTime"), Qt::ISODateWithMs)
        : QDateTime();
    // A missing or unreadable start becomes the time of the import, so the stored session has a
    // valid start in either case.
    session.startTime = start.isValid() ? start : QDateTime::currentDateTime();
    training::Series series;
    series.id = sessionId + QStringLiteral("-0");
    series.sessionId = sessionId;
    series.index = 0;
    session.series = { series };
    return session;
}

// The arguments are taken by value because the coroutine suspends while it still needs them.
// importedIds is the exception: the list it points to must live until the task ends.
QCoro::Task<int> AccountSyncMapper::importRemoteSessions(
    QString playerId, QList<Json> remoteMaps, QStringList* importedIds)
{
    if (remoteMaps.isEmpty()) {
        co_return 0;
    }
    storage::Database* db = co_await m_helper.database();
    // Holds the ids stored for this player and grows with each import, so a session listed twice
    // in remoteMaps is stored once.
    QSet<QString> known;
    for (const Json& row :
        db->rawQuery(QStringLiteral("SELECT id FROM sessions WHERE playerId = ?"), { Json(playerId) })) {
        known.insert(jsonString(row, "id"));
    }
    training::SessionStore store(m_helper);
    int imported = 0;
    for (const Json& map : std::as_const(remoteMaps)) {
        if (!map.is_object()) {
            continue;
        }
        const QString id = remoteId(map);
        if (id.isEmpty() || known.contains(id)) {
            continue;
        }
        co_await store.saveSessionCritical(sessionFromCloud(playerId, id, map));
        // The session's own event, not the player's that a save writes.
        const training::EventType event
            = training::fromStoredName<training::EventType>(jsonString(map, "eventType"));
        // The save has to finish first, since this UPDATE needs the session's row to exist. The
        // database is asked for again after the suspension instead of reusing the earlier pointer.
        db = co_await m_helper.database();
        db->execute(QStringLiteral("UPDATE sessions SET eventType = ? WHERE id = ?"),
            { Json(training::valueName(event)), Json(id) });
        known.insert(id);
        ++imported;
        // Filled as each session goes in, so the caller's list is right even if a later session
        // raises.
        if (importedIds != nullptr) {
            importedIds->append(id);
        }
    }
    // The player's best and average count the sessions pulled in, by their stored totals.
    if (imported > 0) {
        // Run once after the loop, when all the new rows are in place, and skipped when nothing
        // was added.
        co_await store.recomputePlayerBestAndAverage(playerId);
    }
    co_return imported;
}

QCoro::Task<> AccountSyncMapper::deleteLocalPlayer(QString playerId)
{
    // A false answer becomes an exception, so a caller that awaits this without an error knows the
    // player was removed.
    if (!co_await m_players.deletePlayer(playerId)) {
        throw std::runtime_error("the player could not be removed");
    }
}

} // namespace tarvex::players
