#pragma once

#include "platform/json.h"
#include "shell/pref_blob_envelope.h"

#include <QString>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace tarvex::shell
{

// One kind of preference blob: how its two records go to and from JSON, the
// pro record's default, and the keys that tell an unversioned blob's shape.
template <typename Pro, typename Training> struct PrefBlobCodec {
    using Envelope = PrefBlobEnvelope<Pro, Training>;

    QString label;
    std::function<Json(const Pro&)> proToJson;
    // May throw; every call is guarded.
    std::function<Pro(const Json&)> proFromJson;
    Pro proDefault;
    std::function<Json(const Training&)> trainingToJson;
    // May throw; every call is guarded.
    std::function<Training(const Json&)> trainingFromJson;
    std::set<std::string, std::less<>> proKeys;
    std::set<std::string, std::less<>> trainingKeys;

    Envelope defaultEnvelope() const { return Envelope { proDefault, std::nullopt, std::nullopt }; }
};

namespace prefblob
{

inline constexpr int rawPayloadCap = 8192;

// "[PrefBlob:<label>] <text>" on the debug log.
void log(const QString& label, const QString& text);

// None for an empty map; the map itself when its JSON text has at most
// rawPayloadCap characters; otherwise none, with a log line.
std::optional<Json> capRawPayload(const QString& label, const Json& map);

// The "v" member as an integer: a number's integer part or a text holding an integer.
std::optional<qint64> blobVersion(const Json& object);

// The preserved raw entries (if any) with one more member.
Json mergedRaw(const std::optional<Json>& raw, const char* key, const Json& value);

// The first count keys of an object, joined with ", ".
QString firstKeys(const Json& object, int count);

// Parses trimmed blob text; on failure returns none and sets the error text.
std::optional<Json> parseBlobText(const QString& text, QString& error);

QString stackTrace();

template <typename Result>
std::optional<Result> guarded(const QString& label, const char* slot,
    const std::function<Result(const Json&)>& decode, const Json& object)
{
    try {
        return decode(object);
    } catch (const std::exception& error) {
        log(label,
            QLatin1String(slot) + QStringLiteral(" slot failed to decode: ")
                + QString::fromUtf8(error.what()));
    } catch (...) {
        log(label, QLatin1String(slot) + QStringLiteral(" slot failed to decode: unknown error"));
    }
    return std::nullopt;
}

template <typename Pro, typename Training>
PrefBlobEnvelope<Pro, Training> decodeEnvelope(
    const PrefBlobCodec<Pro, Training>& codec, const Json& object, qint64 version)
{
    constexpr int current = PrefBlobEnvelope<Pro, Training>::currentVersion;
    std::optional<Json> raw;
    if (const auto it = object.find("raw"); it != object.end() && it->is_object()) {
        raw = *it;
    }
    Pro pro = codec.proDefault;
    if (const auto it = object.find("pro"); it != object.end() && it->is_object()) {
        pro = guarded(codec.label, "pro", codec.proFromJson, *it).value_or(codec.proDefault);
    }
    std::optional<Training> training;
    if (const auto it = object.find("training"); it != object.end() && it->is_object()) {
        training = guarded(codec.label, "training", codec.trainingFromJson, *it);
        if (!training) {
            raw = capRawPayload(codec.label, mergedRaw(raw, "_undecodedTraining", *it));
        }
    }
    if (version > current) {
        log(codec.label,
            QStringLiteral("envelope v%1 is newer than v%2 — preserving unknown slots")
                .arg(version)
                .arg(current));
        raw = capRawPayload(codec.label, mergedRaw(raw, "_futureEnvelope", object));
    }
    return { std::move(pro), std::move(training), std::move(raw) };
}

template <typename Pro, typename Training>
PrefBlobEnvelope<Pro, Training> decodeLegacy(const PrefBlobCodec<Pro, Training>& codec, const Json& object)
{
    if (object.empty()) {
        return codec.defaultEnvelope();
    }
    bool proShaped = false;
    bool trainingShaped = false;
    for (auto it = object.begin(); it != object.end(); ++it) {
        proShaped = proShaped || codec.proKeys.count(it.key()) > 0;
        trainingShaped = trainingShaped || codec.trainingKeys.count(it.key()) > 0;
    }
    if (proShaped && trainingShaped) {
        log(codec.label,
            QStringLiteral("blob carries BOTH shapes — filling both slots and preserving the original"));
        Pro pro = guarded(codec.label, "pro", codec.proFromJson, object).value_or(codec.proDefault);
        std::optional<Training> training = guarded(codec.label, "training", codec.trainingFromJson, object);
        return { std::move(pro), std::move(training), capRawPayload(codec.label, object) };
    }
    if (proShaped) {
        if (std::optional<Pro> pro = guarded(codec.label, "pro", codec.proFromJson, object)) {
            return { std::move(*pro), std::nullopt, std::nullopt };
        }
        return { codec.proDefault, std::nullopt, capRawPayload(codec.label, object) };
    }
    if (trainingShaped) {
        std::optional<Training> training = guarded(codec.label, "training", codec.trainingFromJson, object);
        std::optional<Json> raw;
        if (!training) {
            raw = capRawPayload(codec.label, object);
        }
        return { codec.proDefault, std::move(training), std::move(raw) };
    }
    log(codec.label,
        QStringLiteral("unrecognised blob shape (keys: %1) — preserved raw").arg(firstKeys(object, 6)));
    return { codec.proDefault, std::nullopt, capRawPayload(codec.label, object) };
}

template <typename Pro, typename Training>
PrefBlobEnvelope<Pro, Training> decodeValue(const PrefBlobCodec<Pro, Training>& codec, const Json& value)
{
    if (!value.is_object()) {
        log(codec.label,
            QStringLiteral("ignoring non-object blob (%1)").arg(QLatin1String(value.type_name())));
        return codec.defaultEnvelope();
    }
    const std::optional<qint64> version = blobVersion(value);
    if (version && *version > 1) {
        return decodeEnvelope(codec, value, *version);
    }
    return decodeLegacy(codec, value);
}

} // namespace prefblob

// Reads a stored blob: a column's text, an object already decoded, or null.
// Never fails; whatever cannot be placed in a slot goes to the raw area.
template <typename Pro, typename Training>
PrefBlobEnvelope<Pro, Training> decodePrefBlob(const PrefBlobCodec<Pro, Training>& codec, const Json& stored)
{
    try {
        if (stored.is_null() || stored.is_discarded()) {
            return codec.defaultEnvelope();
        }
        if (!stored.is_string()) {
            return prefblob::decodeValue(codec, stored);
        }
        const QString text = QString::fromStdString(stored.get<std::string>()).trimmed();
        if (text.isEmpty() || text == QLatin1String("null")) {
            return codec.defaultEnvelope();
        }
        QString error;
        const std::optional<Json> parsed = prefblob::parseBlobText(text, error);
        if (!parsed) {
            prefblob::log(codec.label, QStringLiteral("unparseable blob preserved raw: ") + error);
            Json unparsed = Json::object();
            unparsed["_unparsed"] = text;
            return { codec.proDefault, std::nullopt, prefblob::capRawPayload(codec.label, unparsed) };
        }
        return prefblob::decodeValue(codec, *parsed);
    } catch (const std::exception& error) {
        prefblob::log(
            codec.label, QStringLiteral("decode failed, using defaults: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        prefblob::log(codec.label, QStringLiteral("decode failed, using defaults: unknown error"));
    }
    prefblob::log(codec.label, prefblob::stackTrace());
    return codec.defaultEnvelope();
}

template <typename Pro, typename Training>
PrefBlobEnvelope<Pro, Training> decodePrefBlob(
    const PrefBlobCodec<Pro, Training>& codec, const std::optional<QString>& stored)
{
    return decodePrefBlob(codec, stored ? Json(*stored) : Json());
}

template <typename Pro, typename Training>
PrefBlobEnvelope<Pro, Training> decodePrefBlob(
    const PrefBlobCodec<Pro, Training>& codec, const QString& stored)
{
    return decodePrefBlob(codec, Json(stored));
}

// The stored form: compact JSON with "v", "pro", then "training" and "raw" when present.
template <typename Pro, typename Training>
QString encodePrefBlob(
    const PrefBlobCodec<Pro, Training>& codec, const PrefBlobEnvelope<Pro, Training>& envelope)
{
    Json json = Json::object();
    json["v"] = PrefBlobEnvelope<Pro, Training>::currentVersion;
    json["pro"] = codec.proToJson(envelope.pro);
    if (envelope.training) {
        json["training"] = codec.trainingToJson(*envelope.training);
    }
    if (envelope.raw && envelope.raw->is_object() && !envelope.raw->empty()) {
        json["raw"] = *envelope.raw;
    }
    return jsonText(json);
}

} // namespace tarvex::shell
