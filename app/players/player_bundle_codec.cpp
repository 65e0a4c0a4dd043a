#include "players/player_bundle_codec.h"

#include "platform/app_logger.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/file_json.h"
#include "players/player_file_names.h"
#include "players/player_pin.h"
#include "training/event_rules.h"
#include "training/record_error.h"
#include "training/record_values.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tarvex::players
{

namespace
{

using training::RecordError;

// The values (members and elements at every level) a player file may hold, counted before its tree is
// built. A tree costs tens of bytes a value however short its text, and a member some more: a file of
// small objects took 75 bytes a value. So this many, about 110 MB of tree, is what the reader takes: a
// file of tiny values is refused by the count, not by its bytes. It is some 130,000 shots with
// their series and sessions, years of training at a session a day.
constexpr qint64 kPlayerFileMaxValues = 1'500'000;
// The longest text a player file holds is its photo: a JPEG of at most 512 pixels a side in Base64,
// about 1 MB even were it as large as its raw pixels. A longer string is refused before the parser
// copies it (growing it a byte at a time), which took seconds and hundreds of MB for one string the
// size of the byte bound.
constexpr qint64 kPlayerFileMaxStringBytes = qint64(4) << 20;
// The most members of one object: the player object has about 35 keys, a session 18, the foreign
// documents' objects fewer. Each key added to an object is compared with every key before it, so
// objects of this many members cost 32 comparisons a value at most.
constexpr qint64 kPlayerFileMaxMembers = 64;
// What the tree may cost (JsonTreeCost), counted while the text is read: those years of training, of
// numbers in records, come to about 110 MB of it; a file of 1.45 million short texts, within the count
// and the bytes, to 170 MB (290 MB of memory once built).
constexpr qint64 kPlayerFileMaxTreeBytes = qint64(128) << 20;

[[noreturn]] void wrongBundleKind(const char* key)
{
    throw RecordError(
        QStringLiteral("\"") + QString::fromLatin1(key) + QStringLiteral("\" has the wrong type"));
}

std::optional<QString> optionalTextField(const Json& object, const char* key)
{
    const Json& value = fileField(object, key);
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_string()) {
        wrongBundleKind(key);
    }
    return QString::fromStdString(value.get<std::string>());
}

double numberField(const Json& object, const char* key, std::optional<double> fallback)
{
    const Json& value = fileField(object, key);
    if (value.is_null()) {
        if (!fallback) {
            throw RecordError(
                QStringLiteral("\"") + QString::fromLatin1(key) + QStringLiteral("\" is missing"));
        }
        return *fallback;
    }
    if (!value.is_number()) {
        wrongBundleKind(key);
    }
    return value.get<double>();
}

qint64 wholeField(const Json& object, const char* key, std::optional<qint64> fallback)
{
    const Json& value = fileField(object, key);
    if (!value.is_null() && value.is_number_float()) {
        const double real = value.get<double>();
        if (!std::isfinite(real) || std::fabs(real) > 9.0e15) {
            wrongBundleKind(key);
        }
        return static_cast<qint64>(std::trunc(real));
    }
    if (!value.is_null() && !value.is_number_integer()) {
        wrongBundleKind(key);
    }
    if (value.is_null()) {
        if (!fallback) {
            throw RecordError(
                QStringLiteral("\"") + QString::fromLatin1(key) + QStringLiteral("\" is missing"));
        }
        return *fallback;
    }
    return value.is_number_unsigned()
        ? static_cast<qint64>(std::min<std::uint64_t>(value.get<std::uint64_t>(), 9000000000000000ULL))
        : value.get<qint64>();
}

bool boolField(const Json& object, const char* key)
{
    const Json& value = fileField(object, key);
    if (value.is_null()) {
        return false;
    }
    if (!value.is_boolean()) {
        wrongBundleKind(key);
    }
    return value.get<bool>();
}

// An ISO time; raises for a text that is not one.
std::optional<QDateTime> timeField(const Json& object, const char* key)
{
    const std::optional<QString> text = optionalTextField(object, key);
    if (!text) {
        return std::nullopt;
    }
    std::optional<QDateTime> time = training::parseIsoDateTime(*text);
    if (!time) {
        throw RecordError(
            QStringLiteral("\"") + QString::fromLatin1(key) + QStringLiteral("\" is not a time"));
    }
    return time;
}

template <typename E> E enumField(const Json& object, const char* key, E fallback, QStringList& nullFields)
{
    const std::optional<QString> text = optionalTextField(object, key);
    if (!text) {
        nullFields.append(QString::fromLatin1(key));
        return fallback;
    }
    return training::tryFromStoredName<E>(*text).value_or(fallback);
}

QString entryId(const Json& entry)
{
    const Json& id = entry.is_object() ? fileField(entry, "id") : Json();
    return id.is_string() ? QString::fromStdString(id.get<std::string>()) : QStringLiteral("<unknown>");
}

training::Series decodeSeries(
    const Json& entry, training::Session& session, const ImportWarning& warn, int& skipped)
{
    if (!entry.is_object()) {
        throw RecordError(QStringLiteral("a series is not an object"));
    }
    training::Series series { .id = optionalTextField(entry, "id").value_or(QStringLiteral("<unknown>")) };
    const Json& shots = fileField(entry, "shots");
    const Json& sighting = fileField(entry, "sightingShots");
    if (!shots.is_array() || !sighting.is_array()) {
        throw RecordError(QStringLiteral("a series needs \"shots\" and \"sightingShots\" lists"));
    }
    if (!optionalTextField(entry, "sessionId")) {
        throw RecordError(QStringLiteral("\"sessionId\" is missing"));
    }
    series.sessionId = session.id;
    series.index = static_cast<int>(wholeField(entry, "index", 0));
    series.totalScore = static_cast<int>(wholeField(entry, "totalScore", 0));
    series.decimalTotalScore = numberField(entry, "decimalTotalScore", 0.0);
    // Not among the keys a reader needs, but kept so that a file reads back what it holds.
    const Json& complete = fileField(entry, "isComplete");
    series.isComplete = complete.is_boolean() && complete.get<bool>();
    series.startTime = timeField(entry, "startTime");
    series.endTime = timeField(entry, "endTime");
    const std::pair<const Json*, const char*> lists[] = {
        { &shots, "Skipped malformed shot in series " },
        { &sighting, "Skipped malformed sighting shot in series " },
    };
    for (const auto& [list, message] : lists) {
        for (const Json& shotMap : *list) {
            try {
                training::Shot shot = PlayerBundleCodec::shotFromFileMap(shotMap);
                (shot.type == training::ShotType::sighting ? series.sightingShots : series.shots)
                    .append(shot);
            } catch (const std::exception& e) {
                ++skipped;
                warn(QString::fromLatin1(message) + series.id + QStringLiteral(" (session ") + session.id
                        + QLatin1Char(')'),
                    errorText(e));
            }
        }
    }
    return series;
}

training::Session decodeSession(
    const Json& entry, const QString& playerId, const ImportWarning& warn, int& skipped)
{
    if (!entry.is_object()) {
        throw RecordError(QStringLiteral("a session is not an object"));
    }
    training::Session session { .id = optionalTextField(entry, "id").value_or(QStringLiteral("<unknown>")) };
    if (!isSafeRecordId(session.id)) {
        throw RecordError(QStringLiteral("invalid session id"));
    }
    session.playerId = playerId;
    const Json& series = fileField(entry, "series");
    if (!series.is_array()) {
        throw RecordError(QStringLiteral("\"series\" is not a list"));
    }
    QStringList nullFields;
    const std::optional<QDateTime> start = timeField(entry, "startTime");
    if (!start) {
        nullFields.append(QStringLiteral("startTime"));
    }
    session.startTime = start.value_or(QDateTime::fromMSecsSinceEpoch(0));
    const std::optional<QDateTime> last = timeField(entry, "lastUpdated");
    if (!last) {
        nullFields.append(QStringLiteral("lastUpdated"));
    }
    session.lastUpdated = last.value_or(session.startTime);
    session.matchType = enumField(entry, "matchType", training::MatchMode::practice, nullFields);
    session.targetType = enumField(entry, "targetType", training::TargetType::airPistol, nullFields);
    // The event the session was shot in, so that each event's figures count its own sessions; the
    // transfer layout names it and has no target type.
    if (const std::optional<QString> eventName = optionalTextField(entry, "eventType")) {
        session.eventType = training::tryFromValueName<training::EventType>(*eventName);
        if (session.eventType && !optionalTextField(entry, "targetType")) {
            session.targetType = training::targetTypeForEvent(*session.eventType);
        }
    }
    const QString status = optionalTextField(entry, "status").value_or(QString(training::kSessionComplete));
    // The transfer layout's "completed" is a finished session.
    session.status = status == QLatin1String("completed") ? QString(training::kSessionComplete) : status;
    session.totalScore = numberField(entry, "totalScore", 0.0);
    session.totalDecimalScore = numberField(entry, "totalDecimalScore", 0.0);
    session.duration = std::chrono::seconds(wholeField(entry, "duration", 0));
    session.remainingTime = std::chrono::seconds(wholeField(entry, "remainingTime", 0));
    session.includedPrepTime = boolField(entry, "includedPrepTime");
    session.includedSightingTime = boolField(entry, "includedSightingTime");
    session.isPaused = boolField(entry, "isPaused");
    QStringList unused;
    session.currentPhase = enumField(entry, "currentPhase", training::MatchPhase::preparation, unused);
    session.shotsRemaining = static_cast<int>(wholeField(entry, "shotsRemaining", 0));
    for (const Json& one : series) {
        try {
            session.series.append(decodeSeries(one, session, warn, skipped));
        } catch (const std::exception& e) {
            ++skipped;
            warn(QStringLiteral("Skipped malformed series ") + entryId(one) + QStringLiteral(" (session ")
                    + session.id + QLatin1Char(')'),
                errorText(e));
        }
    }
    if (!nullFields.isEmpty()) {
        debugPrint(QStringLiteral("PlayerBundleCodec: imported session ") + session.id
            + QStringLiteral(" with null field(s) [") + nullFields.join(QStringLiteral(", "))
            + QStringLiteral("] \u2014 defaults applied"));
    }
    return session;
}

QList<PlayerEvent> decodeEvents(const Json& file, const Player& player)
{
    QList<PlayerEvent> events;
    const Json& list = fileField(file, "playerEvents");
    if (list.is_array()) {
        for (const Json& entry : list) {
            if (!entry.is_object()) {
                continue;
            }
            try {
                PlayerEvent event;
                event.playerId = player.id;
                const Json& name = fileField(entry, "eventType");
                event.eventType = name.is_string() ? training::tryFromValueName<training::EventType>(
                                      QString::fromStdString(name.get<std::string>()))
                                                         .value_or(training::EventType::airPistol10m)
                                                   : training::EventType::airPistol10m;
                event.isPrimary
                    = fileField(entry, "isPrimary").is_boolean() && fileField(entry, "isPrimary").get<bool>();
                event.bestScore = numberField(entry, "bestScore", 0.0);
                event.avgScore = numberField(entry, "avgScore", 0.0);
                event.totalSessions = static_cast<int>(wholeField(entry, "totalSessions", 0));
                const Json& lastUsed = fileField(entry, "lastUsedAt");
                event.lastUsedAt = lastUsed.is_string()
                    ? training::parseIsoDateTime(QString::fromStdString(lastUsed.get<std::string>()))
                    : std::nullopt;
                events.append(event);
            } catch (const std::exception&) {
                // An entry that cannot be read is left out without a message.
            }
        }
    }
    if (!list.is_array() || list.empty()) {
        events.append(PlayerEvent { .playerId = player.id, .eventType = primaryEventType(player) });
    }
    return events;
}

} // namespace

Json PlayerBundleCodec::parseFileText(const QByteArray& text)
{
    if (text.size() > kPlayerFileMaxBytes) {
        throw std::runtime_error(
            QStringLiteral("the file is larger than %1 MB, more than a player file holds")
                .arg(kPlayerFileMaxBytes >> 20)
                .toStdString());
    }
    Json parsed = parseJsonWithinBoundsOrThrow(text.constData(), text.constData() + text.size(),
        JsonBounds { .maxValues = kPlayerFileMaxValues,
            .maxStringBytes = kPlayerFileMaxStringBytes,
            .maxMembers = kPlayerFileMaxMembers,
            .maxTreeBytes = kPlayerFileMaxTreeBytes },
        JsonRefusalWords { .subject = QStringLiteral("the file"),
            .beyondValues = QStringLiteral(", more than a player file holds"),
            .beyondDepth = QStringLiteral(", deeper than a player file"),
            .beyondText = QStringLiteral(", longer than any of a player file"),
            .beyondMembers = QStringLiteral(", more than any of a player file"),
            .beyondTreeBytes = QStringLiteral(", more than a player file holds") });
    if (!parsed.is_object()) {
        throw std::runtime_error("the file is not a JSON object");
    }
    return parsed;
}

void logImportWarning(const QString& message, const QString& error)
{
    AppLogger::log(message + QStringLiteral(": ") + error, QStringLiteral("TXPLAYER"), LogLevel::warning);
}

Json PlayerBundleCodec::readablePlayerObject(const Json& player)
{
    Json copy = player;
    const Json& pin = fileField(copy, "pin");
    if (!pin.is_string() || pin.get<std::string>().empty()) {
        copy["pin"] = newPlaceholderPin();
    }
    return copy;
}

training::Shot PlayerBundleCodec::shotFromFileMap(const Json& map)
{
    if (!map.is_object()) {
        throw RecordError(QStringLiteral("a shot is not an object"));
    }
    training::Shot shot;
    shot.x = numberField(map, "x", std::nullopt);
    shot.y = numberField(map, "y", std::nullopt);
    shot.decimalScore = numberField(map, "decimalScore", std::nullopt);
    shot.score = static_cast<int>(wholeField(map, "score", std::nullopt));
    shot.isInnerTen = boolField(map, "isInnerTen");
    const std::optional<QDateTime> time = timeField(map, "timestamp");
    if (!time) {
        throw RecordError(QStringLiteral("\"timestamp\" is missing"));
    }
    shot.timestamp = *time;
    shot.index = static_cast<int>(wholeField(map, "index", 0));
    const Json& type = fileField(map, "type");
    shot.type = type.is_string() && type.get<std::string>() == "ShotType.sighting"
        ? training::ShotType::sighting
        : training::ShotType::match;
    // The headband values are checked here; the biometrics subsystem keeps them.
    numberField(map, "focusLevel", 0.0);
    boolField(map, "eyeBlinkDetected");
    return shot;
}

PlayerBundle PlayerBundleCodec::decodePlayerBundle(const Json& file, const ImportWarning& warn)
{
    if (!file.is_object()) {
        throw RecordError(QStringLiteral("the file is not a JSON object"));
    }
    const Json& playerObject = fileField(file, "player");
    if (!playerObject.is_object()) {
        throw RecordError(QStringLiteral("the file has no player"));
    }
    PlayerBundle bundle { .player = Player::fromMap(readablePlayerObject(playerObject)) };
    if (!isSafeRecordId(bundle.player.id) || bundle.player.id.isEmpty()) {
        throw RecordError(QStringLiteral("invalid player id"));
    }
    bundle.events = decodeEvents(file, bundle.player);
    const Json& sessions = fileField(file, "sessions");
    if (!sessions.is_array()) {
        throw RecordError(QStringLiteral("the file has no \"sessions\" list"));
    }
    for (const Json& entry : sessions) {
        try {
            bundle.sessions.append(decodeSession(entry, bundle.player.id, warn, bundle.skippedParts));
            const Json& biometrics = fileField(entry, "biometrics");
            if (biometrics.is_object()) {
                bundle.biometrics.insert(bundle.sessions.last().id, biometrics);
            }
        } catch (const std::exception& e) {
            ++bundle.skippedSessions;
            warn(QStringLiteral("Skipped malformed session ") + entryId(entry), errorText(e));
        }
    }
    return bundle;
}

} // namespace tarvex::players
