#include "players/biometric_rows.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/file_json.h"
#include "training/record_error.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarvex::players
{

namespace
{

using training::RecordError;

const ColumnMapping kFocusColumns { { "seriesId", "series_id" }, { "focus", "focus" },
    { "distraction", "distraction" }, { "blinkDetected", "blink_detected" }, { "delta", "delta" },
    { "theta", "theta" }, { "alpha", "alpha" }, { "beta", "beta" }, { "gamma", "gamma" } };
const ColumnMapping kBlinkColumns { { "seriesId", "series_id" } };
const ColumnMapping kRpeakColumns { { "seriesId", "series_id" }, { "sampleTime", "sample_time" },
    { "rrSamples", "rr_samples" }, { "rrMs", "rr_ms" } };
const ColumnMapping kEcgColumns { { "seriesId", "series_id" }, { "bpm", "bpm" }, { "quality", "quality" } };
const ColumnMapping kEmgColumns { { "seriesId", "series_id" }, { "envelope", "envelope" },
    { "quality", "quality" } };

// A number truncated toward zero; the fallback for null; raises for any other kind.
qint64 wholeOf(const Json& value, qint64 fallback)
{
    if (value.is_null()) {
        return fallback;
    }
    if (!value.is_number()) {
        throw RecordError(QStringLiteral("a whole number was expected"));
    }
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    const double real = value.get<double>();
    if (!std::isfinite(real) || std::fabs(real) > 9.0e18) {
        throw RecordError(QStringLiteral("a whole number was expected"));
    }
    return static_cast<qint64>(std::trunc(real));
}

Json realOf(const Json& value, const Json& fallback)
{
    if (value.is_null()) {
        return fallback;
    }
    if (!value.is_number()) {
        throw RecordError(QStringLiteral("a number was expected"));
    }
    return value.get<double>();
}

Json textFormOf(const Json& value)
{
    if (value.is_null()) {
        return nullptr;
    }
    return value.is_string() ? value : Json(value.dump());
}

QList<Json> windowRows(const Json& list, const QString& sessionId, const char* textKey)
{
    QList<Json> rows;
    if (!list.is_array()) {
        return rows;
    }
    for (const Json& element : list) {
        if (!element.is_object()) {
            continue;
        }
        const auto field = [&element](const char* key) -> const Json& { return fileField(element, key); };
        Json row = Json::object();
        row["session_id"] = sessionId;
        row["series_id"] = field("seriesId");
        row["shot_timestamp"] = wholeOf(field("shotTimestamp"), 0);
        row["fs"] = realOf(field("fs"), nullptr);
        row["break_index"]
            = field("breakIndex").is_null() ? Json(nullptr) : Json(wholeOf(field("breakIndex"), 0));
        row[textKey] = textFormOf(field(textKey));
        rows.append(std::move(row));
    }
    return rows;
}

bool hasRowOfSession(
    storage::Database& db, const QString& table, const char* column, const QString& sessionId)
{
    return !db.query(table,
                  storage::Database::quoteIdentifier(QString::fromLatin1(column)) + QStringLiteral(" = ?"),
                  { sessionId }, {}, 1, { QString::fromLatin1(column) })
                .isEmpty();
}

} // namespace

bool BiometricRowSet::isEmpty() const
{
    return focusRows.isEmpty() && rpeakRows.isEmpty() && ecgRows.isEmpty() && emgRows.isEmpty()
        && shotEmgWindows.isEmpty() && shotEcgWindows.isEmpty() && blinkRows.isEmpty();
}

QList<Json> columnarToRows(const Json& block, const QString& sessionId, const ColumnMapping& mapping)
{
    QList<Json> rows;
    const Json& timestamps = fileField(block, "timestamp");
    if (!timestamps.is_array() || timestamps.empty()) {
        return rows;
    }
    const std::size_t n = timestamps.size();
    std::vector<const Json*> lists;
    for (const auto& [fileKey, column] : mapping) {
        (void)column;
        const Json& list = fileField(block, fileKey);
        lists.push_back(list.is_array() && list.size() == n ? &list : nullptr);
    }
    rows.reserve(static_cast<qsizetype>(n));
    for (std::size_t j = 0; j < n; ++j) {
        Json row = Json::object();
        row["session_id"] = sessionId;
        row["timestamp"] = wholeOf(timestamps[j], 0);
        for (std::size_t k = 0; k < mapping.size(); ++k) {
            row[mapping[k].second] = lists[k] ? (*lists[k])[j] : Json(nullptr);
        }
        rows.append(std::move(row));
    }
    return rows;
}

BiometricRowSet biometricSectionToRows(const Json& section, const QString& sessionId)
{
    BiometricRowSet set;
    set.focusRows = columnarToRows(fileField(section, "focusSamples"), sessionId, kFocusColumns);
    for (Json& row : set.focusRows) {
        row["focus"] = realOf(row["focus"], 0.0);
        row["distraction"] = realOf(row["distraction"], 0.0);
        row["blink_detected"] = wholeOf(row["blink_detected"], 0);
    }
    set.blinkRows = columnarToRows(fileField(section, "blinkEvents"), sessionId, kBlinkColumns);
    set.rpeakRows = columnarToRows(fileField(section, "rpeaks"), sessionId, kRpeakColumns);
    for (Json& row : set.rpeakRows) {
        row["sample_time"] = wholeOf(row["sample_time"], 0);
    }
    set.ecgRows = columnarToRows(fileField(section, "ecgSamples"), sessionId, kEcgColumns);
    set.emgRows = columnarToRows(fileField(section, "emgSamples"), sessionId, kEmgColumns);
    set.shotEmgWindows = windowRows(fileField(section, "shotEmgWindows"), sessionId, "envelope");
    set.shotEcgWindows = windowRows(fileField(section, "shotEcgWindows"), sessionId, "samples");
    return set;
}

std::optional<double> nearestFocusSample(
    const QList<qint64>& times, const QList<std::optional<double>>& values, qint64 t)
{
    const qsizetype n = times.size();
    if (n == 0) {
        return std::nullopt;
    }
    qsizetype lo = 0;
    qsizetype hi = n - 1;
    while (lo < hi) {
        const qsizetype mid = (lo + hi) / 2;
        if (times[mid] < t) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    std::optional<qsizetype> best;
    qint64 bestDistance = 0;
    for (const qsizetype i : { lo - 1, lo }) {
        if (i < 0 || i >= n) {
            continue;
        }
        const qint64 distance = std::llabs(times[i] - t);
        if (distance > 2000) {
            continue;
        }
        if (!best || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    if (!best || *best >= values.size()) {
        return std::nullopt;
    }
    return values[*best];
}

bool blinkNear(const QList<qint64>& blinkTimes, qint64 t)
{
    return std::any_of(
        blinkTimes.cbegin(), blinkTimes.cend(), [t](qint64 blink) { return std::llabs(blink - t) <= 500; });
}

void collectSampleTimestamps(const QList<Json>& rows, const char* key, QList<qint64>& target)
{
    for (const Json& row : rows) {
        const qint64 value = wholeOf(fileField(row, key), 0);
        if (value >= 1) {
            target.append(value);
        }
    }
}

void insertBiometricStreams(storage::Database& db, const BiometricRowSet& rows, const QString& sessionId)
{
    const std::pair<const char*, const QList<Json>*> tables[] = {
        { "focus_samples", &rows.focusRows },
        { "blink_events", &rows.blinkRows },
        { "rpeaks", &rows.rpeakRows },
        { "ecg_samples", &rows.ecgRows },
        { "emg_samples", &rows.emgRows },
        { "shot_emg_window", &rows.shotEmgWindows },
        { "shot_ecg_window", &rows.shotEcgWindows },
    };
    for (const auto& [table, list] : tables) {
        const QString name = QString::fromLatin1(table);
        if (list->isEmpty() || hasRowOfSession(db, name, "session_id", sessionId)) {
            continue;
        }
        // One batch: a stream cut short by a failed write would be taken for whole, since a stream
        // is only written where its table holds nothing of the session yet.
        const QList<Json>& rowsOfTable = *list;
        db.transaction([&name, &rowsOfTable](storage::Database& batch) {
            for (const Json& row : rowsOfTable) {
                batch.insert(name, row);
            }
        });
    }
}

void insertBiometricSampleMarkers(
    storage::Database& db, const BiometricRowSet& rows, const QString& playerId, const QString& sessionId)
{
    if (playerId.isEmpty() || sessionId.isEmpty()
        || hasRowOfSession(db, QStringLiteral("biometric_samples"), "sessionId", sessionId)) {
        return;
    }
    QList<qint64> times;
    const std::pair<const QList<Json>*, const char*> sources[] = {
        { &rows.focusRows, "timestamp" },
        { &rows.ecgRows, "timestamp" },
        { &rows.emgRows, "timestamp" },
        { &rows.shotEcgWindows, "shot_timestamp" },
        { &rows.shotEmgWindows, "shot_timestamp" },
    };
    for (const auto& [list, key] : sources) {
        collectSampleTimestamps(*list, key, times);
        if (!times.isEmpty()) {
            break;
        }
    }
    if (times.isEmpty()) {
        return;
    }
    std::sort(times.begin(), times.end());
    QList<qint64> kept { times.first() };
    for (const qint64 time : times) {
        if (time - kept.last() > 59999) {
            kept.append(time);
        }
    }
    if (kept.last() != times.last()) {
        kept.append(times.last());
    }
    // One batch, for the same reason as a stream's.
    db.transaction([&](storage::Database& batch) {
        for (const qint64 time : kept) {
            batch.insert(QStringLiteral("biometric_samples"),
                Json { { "sessionId", sessionId }, { "playerId", playerId }, { "lane", 0 }, { "ts", time } });
        }
    });
}

void backfillShotFocusFromStreams(storage::Database& db, const QString& sessionId)
{
    try {
        QList<qint64> focusTimes;
        QList<std::optional<double>> focusValues;
        for (const Json& row : db.rawQuery(
                 QStringLiteral(
                     "SELECT timestamp, focus FROM focus_samples WHERE session_id = ? ORDER BY timestamp"),
                 { sessionId })) {
            focusTimes.append(wholeOf(row["timestamp"], 0));
            focusValues.append(
                row["focus"].is_number() ? std::optional<double>(row["focus"].get<double>()) : std::nullopt);
        }
        if (focusTimes.isEmpty()) {
            return;
        }
        QList<qint64> blinks;
        for (const Json& row : db.rawQuery(
                 QStringLiteral("SELECT timestamp FROM blink_events WHERE session_id = ?"), { sessionId })) {
            blinks.append(wholeOf(row["timestamp"], 0));
        }
        // All updates in one batch: a backfill that stops half-way leaves no shot changed.
        storage::Database::Transaction batch(db);
        for (const char* table : { "shots", "sighting_shots" }) {
            const QString name = QString::fromLatin1(table);
            const QList<Json> shots = db.rawQuery(QStringLiteral("SELECT rowid AS shotRow, timestamp FROM ")
                    + storage::Database::quoteIdentifier(name)
                    + QStringLiteral(
                        " WHERE focus_level IS NULL AND seriesId IN (SELECT id FROM series WHERE "
                        "sessionId = ?)"),
                { sessionId });
            for (const Json& shot : shots) {
                const qint64 t = wholeOf(shot["timestamp"], 0);
                const std::optional<double> focus = nearestFocusSample(focusTimes, focusValues, t);
                const bool blink = blinkNear(blinks, t);
                if (!focus && !blink) {
                    continue;
                }
                db.update(name,
                    Json { { "focus_level", focus ? Json(*focus) : Json(nullptr) },
                        { "eye_blink_detected", blink ? 1 : 0 } },
                    QStringLiteral("rowid = ?"), { shot["shotRow"] });
            }
        }
        batch.commit();
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("backfillShotFocusFromStreams(") + sessionId + QStringLiteral(") skipped: ")
            + errorText(e));
    }
}

} // namespace tarvex::players
