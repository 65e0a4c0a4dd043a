#include "biometrics/data/player_file_section.h"

#include "biometrics/data/biometric_queries.h"
#include "biometrics/data/shot_biometric_columns.h"
#include "platform/debug_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <cmath>
#include <exception>

namespace tarvex::biometrics
{

namespace
{

constexpr qint64 kExportMarginMs = 60000;

// Missing, NaN and infinite values are null; others rounded through their fixed-decimal text.
Json decimal(const Json& row, const char* key, int decimals)
{
    const auto found = row.find(key);
    if (found == row.end() || !found->is_number()) {
        return nullptr;
    }
    const double value = found->get<double>();
    if (!std::isfinite(value)) {
        return nullptr;
    }
    return QString::number(value, 'f', decimals).toDouble();
}

Json asStored(const Json& row, const char* key)
{
    return row.value(key, Json(nullptr));
}

Json integerOr(const Json& row, const char* key, Json fallback)
{
    const auto found = row.find(key);
    if (found == row.end() || !found->is_number() || !std::isfinite(found->get<double>())) {
        return fallback;
    }
    return static_cast<qint64>(std::trunc(found->get<double>()));
}

struct Column {
    const char* member;
    const char* column;
    // -1: as stored; -2: integer (missing 0); otherwise the decimals.
    int decimals;
};

Json columns(const QList<Json>& rows, std::initializer_list<Column> layout)
{
    Json object = Json::object();
    for (const Column& column : layout) {
        Json values = Json::array();
        for (const Json& row : rows) {
            if (column.decimals == -1) {
                values.push_back(asStored(row, column.column));
            } else if (column.decimals == -2) {
                values.push_back(integerOr(row, column.column, 0));
            } else {
                values.push_back(decimal(row, column.column, column.decimals));
            }
        }
        object[column.member] = std::move(values);
    }
    return object;
}

Json windows(const QList<Json>& rows, const char* valuesColumn)
{
    Json list = Json::array();
    for (const Json& row : rows) {
        const Json fs = row.value("fs", Json(nullptr));
        const Json values = row.value(valuesColumn, Json(nullptr));
        list.push_back(Json { { "seriesId", asStored(row, "series_id") },
            { "shotTimestamp", integerOr(row, "shot_timestamp", 0) }, { "fs", fs.is_number() ? fs : Json(nullptr) },
            { "breakIndex", integerOr(row, "break_index", nullptr) },
            { valuesColumn, values.is_string() ? values : Json(nullptr) } });
    }
    return list;
}

QList<Json> within(const QList<Json>& rows, const char* key, qint64 from, qint64 to)
{
    QList<Json> kept;
    for (const Json& row : rows) {
        const auto found = row.find(key);
        if (found == row.end() || !found->is_number()) {
            continue;
        }
        const qint64 at = static_cast<qint64>(std::trunc(found->get<double>()));
        if (at >= from && at <= to) {
            kept.append(row);
        }
    }
    return kept;
}

void attachShots(const QList<training::Shot>& shots, Json& objects)
{
    if (!objects.is_array()) {
        return;
    }
    for (qsizetype i = 0; i < shots.size() && i < static_cast<qsizetype>(objects.size()); ++i) {
        Json& object = objects[static_cast<std::size_t>(i)];
        if (object.is_object()) {
            object["focusLevel"] = shots[i].focusLevel ? Json(*shots[i].focusLevel) : Json(nullptr);
            object["eyeBlinkDetected"] = shots[i].eyeBlinkDetected;
        }
    }
}

} // namespace

SessionBiometricsBundle loadBiometricsBundle(storage::Database& db, const QString& recordingSessionId)
{
    auto read = [&](const char* table, const char* order) {
        return db.query(QString::fromLatin1(table), QStringLiteral("session_id = ?"), { Json(recordingSessionId) },
            QString::fromLatin1(order));
    };
    SessionBiometricsBundle bundle;
    bundle.focusRows = read("focus_samples", "timestamp ASC");
    bundle.blinkRows = read("blink_events", "timestamp ASC");
    bundle.rpeakRows = read("rpeaks", "sample_time ASC");
    bundle.ecgRows = read("ecg_samples", "timestamp ASC");
    bundle.emgRows = read("emg_samples", "timestamp ASC");
    bundle.shotEmgWindows = read("shot_emg_window", "shot_timestamp ASC");
    bundle.shotEcgWindows = read("shot_ecg_window", "shot_timestamp ASC");
    return bundle;
}

SessionBiometricsBundle filterBundleByTime(const SessionBiometricsBundle& bundle, qint64 fromMs, qint64 toMs)
{
    SessionBiometricsBundle out;
    out.focusRows = within(bundle.focusRows, "timestamp", fromMs, toMs);
    out.blinkRows = within(bundle.blinkRows, "timestamp", fromMs, toMs);
    out.rpeakRows = within(bundle.rpeakRows, "timestamp", fromMs, toMs);
    out.ecgRows = within(bundle.ecgRows, "timestamp", fromMs, toMs);
    out.emgRows = within(bundle.emgRows, "timestamp", fromMs, toMs);
    out.shotEmgWindows = within(bundle.shotEmgWindows, "shot_timestamp", fromMs, toMs);
    out.shotEcgWindows = within(bundle.shotEcgWindows, "shot_timestamp", fromMs, toMs);
    return out;
}

std::optional<Json> biometricsSectionFromBundle(const SessionBiometricsBundle& bundle)
{
    Json section = Json::object();
    if (!bundle.blinkRows.isEmpty()) {
        section["blinkEvents"] = columns(bundle.blinkRows, { { "seriesId", "series_id", -1 }, { "timestamp", "timestamp", -1 } });
    }
    if (!bundle.focusRows.isEmpty()) {
        section["focusSamples"] = columns(bundle.focusRows,
            { { "seriesId", "series_id", -1 }, { "timestamp", "timestamp", -1 }, { "focus", "focus", 2 },
                { "distraction", "distraction", 2 }, { "blinkDetected", "blink_detected", -2 }, { "delta", "delta", 4 },
                { "theta", "theta", 4 }, { "alpha", "alpha", 4 }, { "beta", "beta", 4 }, { "gamma", "gamma", 4 } });
    }
    if (!bundle.rpeakRows.isEmpty()) {
        section["rpeaks"] = columns(bundle.rpeakRows,
            { { "seriesId", "series_id", -1 }, { "timestamp", "timestamp", -1 }, { "sampleTime", "sample_time", -1 },
                { "rrSamples", "rr_samples", 2 }, { "rrMs", "rr_ms", 2 } });
    }
    if (!bundle.ecgRows.isEmpty()) {
        section["ecgSamples"] = columns(bundle.ecgRows, { { "seriesId", "series_id", -1 }, { "timestamp", "timestamp", -1 },
                                                            { "bpm", "bpm", 2 }, { "quality", "quality", 2 } });
    }
    if (!bundle.emgRows.isEmpty()) {
        section["emgSamples"] = columns(bundle.emgRows, { { "seriesId", "series_id", -1 }, { "timestamp", "timestamp", -1 },
                                                            { "envelope", "envelope", 2 }, { "quality", "quality", 2 } });
    }
    if (!bundle.shotEmgWindows.isEmpty()) {
        section["shotEmgWindows"] = windows(bundle.shotEmgWindows, "envelope");
    }
    if (!bundle.shotEcgWindows.isEmpty()) {
        section["shotEcgWindows"] = windows(bundle.shotEcgWindows, "samples");
    }
    if (section.empty()) {
        return std::nullopt;
    }
    return section;
}

QHash<QString, Json> collectSessionBiometrics(storage::Database& db, const QString& playerId, const QList<Json>& sessions)
{
    QHash<QString, Json> result;
    for (const Json& session : sessions) {
        const Json idValue = session.is_object() ? session.value("id", Json(nullptr)) : Json(nullptr);
        const QString id = idValue.is_string() ? QString::fromStdString(idValue.get<std::string>()) : QString();
        if (id.isEmpty()) {
            continue;
        }
        try {
            const QList<Json> rows = db.rawQuery(
                QStringLiteral("SELECT startTime, lastUpdated FROM sessions WHERE id = ? LIMIT 1"), { Json(id) });
            if (rows.isEmpty()) {
                continue;
            }
            const std::optional<qint64> start = sessionTimeMs(rows.first().value("startTime", Json(nullptr)));
            const std::optional<qint64> last = sessionTimeMs(rows.first().value("lastUpdated", Json(nullptr)));
            if (!start || !last) {
                continue;
            }
            const std::optional<QString> recording = recordingForSession(db, playerId, *start, *last);
            if (!recording) {
                continue;
            }
            if (!isSoleAttributedShooter(db, playerId, *recording)) {
                debugPrint(QStringLiteral("PlayerTransferService: biometrics for session %1 skipped — ctrl session %2 has "
                                          "more than one attributed shooter")
                               .arg(id, *recording));
                continue;
            }
            const SessionBiometricsBundle bundle = filterBundleByTime(
                loadBiometricsBundle(db, *recording), *start - kExportMarginMs, *last + kExportMarginMs);
            if (std::optional<Json> section = biometricsSectionFromBundle(bundle)) {
                result.insert(id, std::move(*section));
            }
        } catch (const std::exception& error) {
            debugPrint(QStringLiteral("PlayerTransferService: export biometrics skipped for session %1: %2")
                           .arg(id, QString::fromUtf8(error.what())));
        }
    }
    return result;
}

HeadbandPlayerFileBiometrics::HeadbandPlayerFileBiometrics(QPointer<storage::DatabaseHelper> helper)
    : m_helper(std::move(helper))
{
}

void HeadbandPlayerFileBiometrics::hydrateShots(QList<training::Session>& sessions)
{
    storage::Database* db = m_helper ? m_helper->openedDatabase() : nullptr;
    if (db == nullptr) {
        return;
    }
    for (training::Session& session : sessions) {
        hydrateShotBiometrics(*db, session.id, sessionShotPointers(session));
    }
}

void HeadbandPlayerFileBiometrics::attachShotBiometrics(const training::Session& session, Json& sessionObject)
{
    const auto series = sessionObject.find("series");
    if (series == sessionObject.end() || !series->is_array()) {
        return;
    }
    for (qsizetype i = 0; i < session.series.size() && i < static_cast<qsizetype>(series->size()); ++i) {
        Json& object = (*series)[static_cast<std::size_t>(i)];
        if (!object.is_object()) {
            continue;
        }
        if (object.contains("shots")) {
            attachShots(session.series[i].shots, object["shots"]);
        }
        if (object.contains("sightingShots")) {
            attachShots(session.series[i].sightingShots, object["sightingShots"]);
        }
    }
}

QHash<QString, Json> HeadbandPlayerFileBiometrics::sessionBiometrics(const QString& playerId, const QList<Json>& sessions)
{
    if (sessions.isEmpty()) {
        return {};
    }
    storage::Database* db = m_helper ? m_helper->openedDatabase() : nullptr;
    if (db == nullptr) {
        debugPrint(QStringLiteral("PlayerTransferService: export biometrics unavailable: the database is not open"));
        return {};
    }
    return collectSessionBiometrics(*db, playerId, sessions);
}

} // namespace tarvex::biometrics
