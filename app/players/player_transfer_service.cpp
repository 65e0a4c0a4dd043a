#include "players/player_transfer_service.h"

#include "platform/debug_log.h"
#include "platform/paths.h"
#include "players/file_json.h"
#include "players/player_file_names.h"
#include "players/player_file_service.h"
#include "players/player_photo_codec.h"
#include "training/match_mode.h"
#include "training/stored_names.h"

#include <QDir>

#include <cmath>

namespace tarvex::players
{

namespace
{

Json utcText(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

Json valueOr(const Json& map, const char* key, const Json& fallback)
{
    const Json& value = fileField(map, key);
    return value.is_null() ? fallback : value;
}

double decimalTotalOf(const Json& map)
{
    const Json& first = fileField(map, "decimalTotalScore");
    const Json& value = first.is_null() ? fileField(map, "totalDecimalScore") : first;
    return value.is_number() ? value.get<double>() : 0.0;
}

QString eventNameOf(const Player& player)
{
    return training::toStoredName(player.eventType.value_or(
        player.isAirPistol ? training::EventType::airPistol10m : training::EventType::airRifle10m));
}

} // namespace

Json buildPlayerTransferMap(const Player& player, const QList<Json>& sessionMaps,
    const std::optional<QString>& photo, const QHash<QString, Json>& biometrics,
    const QDateTime& exportTimeUtc)
{
    const Json now = utcText(exportTimeUtc);
    const Json eventName = eventNameOf(player);
    double best = 0.0;
    double sum = 0.0;
    int counted = 0;
    Json sessions = Json::array();
    for (const Json& map : sessionMaps) {
        const double decimal = decimalTotalOf(map);
        const bool complete = valueOr(map, "status", Json("completed")) == Json("complete");
        const bool practice = valueOr(map, "matchType", Json())
            == Json(training::toStoredName(training::MatchMode::practice).toStdString());
        if (complete && decimal > 0.0) {
            best = std::max(best, decimal);
            if (!practice) {
                sum += decimal;
                ++counted;
            }
        }
        Json object = Json::object();
        object["id"] = valueOr(map, "id", Json());
        object["playerId"] = player.id;
        object["eventType"] = valueOr(map, "eventType", eventName);
        object["matchType"] = valueOr(map, "matchType", Json("MatchType.match"));
        object["status"] = valueOr(map, "status", Json("completed"));
        object["totalScore"] = valueOr(map, "totalScore", Json(0));
        object["totalDecimalScore"] = decimal;
        object["decimalTotalScore"] = decimal;
        object["startTime"] = valueOr(map, "startTime", now);
        object["updatedAt"] = valueOr(map, "updatedAt", now);
        object["createdAt"] = valueOr(map, "createdAt", now);
        object["currentPhase"] = valueOr(map, "currentPhase", Json("completed"));
        object["simSourceRef"] = valueOr(map, "simSourceRef", Json());
        const Json& series = fileField(map, "series");
        object["series"] = series.is_array() ? series : Json::array();
        const QString id
            = object["id"].is_string() ? QString::fromStdString(object["id"].get<std::string>()) : QString();
        const auto given = biometrics.constFind(id);
        Json bio = given != biometrics.cend() ? *given : fileField(map, "biometrics");
        if (bio.is_object() && !bio.empty()) {
            object["biometrics"] = std::move(bio);
        }
        sessions.push_back(std::move(object));
    }
    const double average = counted > 0 ? std::round(10.0 * sum / counted) / 10.0 : 0.0;

    Json profile = Json::object();
    profile["id"] = player.id;
    profile["name"] = player.name;
    profile["age"] = player.age;
    profile["isAirPistol"] = player.isAirPistol ? 1 : 0;
    profile["eventType"] = eventName;
    profile["gender"] = player.isMale ? "male" : "female";
    if (player.avatarId && !player.avatarId->isEmpty()) {
        profile["avatarId"] = *player.avatarId;
    }
    profile["pin"] = player.pin;
    profile["createdAt"] = now;
    profile["updatedAt"] = now;
    profile["lastActive"] = now;
    profile["totalSessions"] = static_cast<int>(sessions.size());
    profile["bestScore"] = best;
    profile["averageScore"] = average;
    profile["totalTrainingTime"] = 0;
    if (photo) {
        profile["photoBase64"] = *photo;
    }
    const Json event { { "eventType", eventName }, { "isPrimary", true }, { "bestScore", best },
        { "avgScore", average }, { "totalSessions", static_cast<int>(sessions.size()) },
        { "lastUsedAt", now } };
    return Json { { "exportVersion", "2.1" }, { "exportDate", now }, { "player", std::move(profile) },
        { "playerEvents", Json::array({ event }) }, { "sessions", std::move(sessions) } };
}

PlayerTransferService::PlayerTransferService(
    AccountSyncMapper& mapper, PlayerRepository& players, std::shared_ptr<PlayerFileBiometrics> biometrics)
    : m_mapper(mapper)
    , m_players(players)
    , m_biometrics(biometrics ? std::move(biometrics) : std::make_shared<PlayerFileBiometrics>())
{
}

QCoro::Task<QString> PlayerTransferService::exportPlayerToFile(Player player)
{
    const AccountBundle bundle = co_await m_mapper.buildAccountBundle(player.id);
    const std::optional<QString> photo = player.photoPath && !player.photoPath->isEmpty()
        ? encodePlayerPhoto(*player.photoPath)
        : std::nullopt;
    QList<Json> ids;
    for (const Json& session : bundle.sessions) {
        ids.append(Json { { "id", session.contains("id") ? session["id"] : Json() } });
    }
    const QHash<QString, Json> biometrics = m_biometrics->sessionBiometrics(player.id, ids);
    const Json document
        = buildPlayerTransferMap(player, bundle.sessions, photo, biometrics, QDateTime::currentDateTimeUtc());
    const QString path = QDir(Paths::temporary()).filePath(playerFileName(player));
    PlayerFileService::writeDocument(path, document, 2);
    debugPrint(QStringLiteral("[TxplayerIoService] exported ") + path);
    co_return path;
}

QCoro::Task<QStringList> PlayerTransferService::exportAllPlayersToFiles()
{
    QStringList files;
    for (const Player& player : co_await m_players.getRecentPlayers()) {
        files.append(co_await exportPlayerToFile(player));
    }
    co_return files;
}

} // namespace tarvex::players
