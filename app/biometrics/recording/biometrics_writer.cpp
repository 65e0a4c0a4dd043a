/*
 * Turns lane messages, samples and pairing changes into database rows, holds them in one list per
 * kind, and writes them out on a flush. The adding methods only touch memory; a row gets its
 * session id there, while the pairing row is built at write time. flushInto empties the lists into
 * locals, writes samples, windows and pairings in one transaction, and then gives the other seven
 * lists a transaction each. Rows of a failed write return through putBack, marked so that they get
 * one more try.
 */
#include "biometrics/recording/biometrics_writer.h"

#include "biometrics/recording/biometric_text.h"
#include "platform/debug_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <cmath>
#include <exception>

namespace tarvex::biometrics
{

namespace
{

// An integer column from a message value: missing or null is NULL, another number is truncated;
// a number no 64-bit integer holds is refused like text, not wrapped into some other value.
Json integerValue(const Json& element, const char* key)
{
    const auto found = element.find(key);
    if (found == element.end() || found->is_null()) {
        return nullptr;
    }
    if (found->is_number_integer()) {
        return found->get<qint64>();
    }
    if (found->is_number_float()) {
        // Truncation goes toward zero: 12.9 becomes 12 and -12.9 becomes -12.
        const double value = std::trunc(found->get<double>());
        // 2^63 is exact as a double; every value in [-2^63, 2^63) converts.
        constexpr double limit = 9223372036854775808.0;
        // The range is checked before the cast because converting a double that does not fit into
        // qint64 is undefined behaviour.
        if (std::isfinite(value) && value >= -limit && value < limit) {
            return static_cast<qint64>(value);
        }
    }
    throw BiometricMessageError(std::string("\"") + key + "\" is not a number");
}

// The counterpart of integerValue for real columns: missing or null is NULL, and a whole number is
// accepted and widened to double.
Json realValue(const Json& element, const char* key)
{
    const auto found = element.find(key);
    if (found == element.end() || found->is_null()) {
        return nullptr;
    }
    if (found->is_number()) {
        return found->get<double>();
    }
    throw BiometricMessageError(std::string("\"") + key + "\" is not a number");
}

// Returns a reference either into message or to the shared empty list, so message must outlive its
// use. The empty list is static because a local one would be gone when the caller iterates over
// it. A missing or null key thus means no rows, while another type refuses the message.
const Json& listOf(const Json& message, const char* key)
{
    static const Json empty = Json::array();
    const auto found = message.find(key);
    if (found == message.end() || found->is_null()) {
        return empty;
    }
    if (!found->is_array()) {
        throw BiometricMessageError(std::string("\"") + key + "\" is not a list");
    }
    return *found;
}

Json optionalText(const std::optional<QString>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

// Keeps "not measured" apart from a measured 0: no value becomes null, 0.0 stays a number.
Json optionalReal(std::optional<double> value)
{
    return value ? Json(*value) : Json(nullptr);
}

// What writeBatch needs for one list. A success is logged as flushed, the row count and noun in a
// row, such as "Flushed " + 12 + " focus samples to DB"; a failure as failure followed by the
// error text.
struct TableStep {
    const char* table;
    // Empty when success is not logged.
    const char* flushed;
    const char* noun;
    const char* failure;
};

} // namespace

BiometricsWriter::BiometricsWriter(
    QPointer<storage::DatabaseHelper> helper, SessionIdSource sessionId, SeriesIdSource seriesId)
    : m_helper(std::move(helper))
    , m_sessionId(std::move(sessionId))
    , m_seriesId(std::move(seriesId))
{
}

std::optional<QString> BiometricsWriter::seriesId() const
{
    // The source is optional in the constructor, and calling an empty std::function would throw,
    // so without one the rows simply have no series.
    return m_seriesId ? m_seriesId() : std::nullopt;
}

void BiometricsWriter::ingestBiometricStream(const Json& message)
{
    if (!message.is_object()) {
        throw BiometricMessageError("stream message is not an object");
    }
    const QString session = m_sessionId();
    // Rows collect here and reach m_lists only after the whole message has been read. An exception
    // on the way discards this array and leaves the pending rows as they were.
    std::array<QList<Pending>, listCount> taken;
    // Starts a row with the columns that all five row kinds share. The session is read once for
    // the message.
    auto base = [&]() {
        Json row = Json::object();
        row["session_id"] = session;
        row["series_id"] = optionalText(seriesId());
        return row;
    };
    for (const Json& element : listOf(message, "focus_rows")) {
        // An element that is not an object is skipped, but a wrongly typed value inside an object
        // throws and refuses the whole message. The other object lists below follow the same rule.
        if (!element.is_object()) {
            continue;
        }
        Json row = base();
        row["timestamp"] = integerValue(element, "ts");
        row["focus"] = realValue(element, "focus");
        row["distraction"] = realValue(element, "distraction");
        row["blink_detected"] = integerValue(element, "blink_detected");
        for (const char* power : { "delta", "theta", "alpha", "beta", "gamma" }) {
            row[power] = realValue(element, power);
        }
        taken[focusRows].append(Pending { std::move(row) });
    }
    for (const Json& element : listOf(message, "blink_events")) {
        if (!element.is_number()) {
            continue;
        }
        Json row = base();
        // A blink event is a bare number. Wrapping it in an object lets integerValue apply its
        // truncation and range check, so 1500.7 is stored as 1500.
        row["timestamp"] = integerValue(Json::object({ { "t", element } }), "t");
        taken[blinkRows].append(Pending { std::move(row) });
    }
    for (const Json& element : listOf(message, "rpeak_rows")) {
        if (!element.is_object()) {
            continue;
        }
        Json row = base();
        row["timestamp"] = integerValue(element, "ts");
        row["sample_time"] = integerValue(element, "sample_time");
        row["rr_samples"] = realValue(element, "rr_samples");
        row["rr_ms"] = realValue(element, "rr_ms");
        taken[rpeakRows].append(Pending { std::move(row) });
    }
    for (const Json& element : listOf(message, "ecg_rows")) {
        if (!element.is_object()) {
            continue;
        }
        Json row = base();
        row["timestamp"] = integerValue(element, "ts");
        row["bpm"] = realValue(element, "bpm");
        row["quality"] = realValue(element, "quality");
        taken[ecgRows].append(Pending { std::move(row) });
    }
    for (const Json& element : listOf(message, "emg_rows")) {
        if (!element.is_object()) {
            continue;
        }
        Json row = base();
        row["timestamp"] = integerValue(element, "ts");
        row["envelope"] = realValue(element, "envelope");
        row["quality"] = realValue(element, "quality");
        taken[emgRows].append(Pending { std::move(row) });
    }
    // Nothing below this point rejects input. The lists that a stream message does not fill are
    // empty here, so appending them changes nothing.
    for (int list = 0; list < listCount; ++list) {
        m_lists[list].append(taken[list]);
    }
}

// Takes typed values, so unlike the message methods it has nothing to check. Readings without a
// value are stored as NULL, while blinks and battery must be given.
void BiometricsWriter::addBiometricSample(int lane, const std::optional<QString>& playerId, qint64 ts,
    std::optional<double> focus, std::optional<double> distraction, qint64 blinks, std::optional<double> bpm, std::optional<double> ecgQuality,
    std::optional<double> emgEnvelope, std::optional<double> emgQuality, qint64 battery)
{
    Json row = Json::object();
    row["sessionId"] = m_sessionId();
    row["playerId"] = optionalText(playerId);
    row["lane"] = lane;
    row["ts"] = ts;
    row["focus"] = optionalReal(focus);
    row["distraction"] = optionalReal(distraction);
    row["blink"] = blinks;
    row["bpm"] = optionalReal(bpm);
    row["ecgQuality"] = optionalReal(ecgQuality);
    row["emgEnvelope"] = optionalReal(emgEnvelope);
    row["emgQuality"] = optionalReal(emgQuality);
    row["battery"] = battery;
    m_lists[laneSamples].append(Pending { std::move(row) });
}

void BiometricsWriter::addShotWindow(const Json& message, const PlayerOfLane& playerOfLane)
{
    if (!message.is_object()) {
        throw BiometricMessageError("window message is not an object");
    }
    const Json lane = integerValue(message, "lane");
    const Json shotTs = integerValue(message, "shot_ts");
    // A window without a lane or shot time is left out before the shot counter moves, so it leaves
    // no gap in the numbering.
    if (lane.is_null() || shotTs.is_null()) {
        return;
    }
    // Everything is read before anything is kept, so a bad window leaves no row and no count behind.
    const std::optional<QString> series = seriesId();
    const QString session = m_sessionId();
    std::optional<Json> ecgRow;
    std::optional<Json> emgRow;
    // The ECG and EMG parts are optional and independent: a part that is missing or not an object
    // gives no row, and the window row is still kept.
    if (const auto ecg = message.find("ecg"); ecg != message.end() && ecg->is_object()) {
        Json row = Json::object();
        row["session_id"] = session;
        row["series_id"] = optionalText(series);
        row["shot_timestamp"] = shotTs;
        row["fs"] = realValue(*ecg, "fs");
        row["break_index"] = integerValue(*ecg, "break_index");
        // A missing list is passed on as null, which joinedDecimals turns into a null string; a
        // list with a non-number throws here, before the shot is counted. ECG samples keep 3
        // decimals, the EMG envelope below 2.
        row["samples"] = joinedDecimals(ecg->contains("samples") ? ecg->at("samples") : Json(nullptr), 3);
        ecgRow = std::move(row);
    }
    if (const auto emg = message.find("emg"); emg != message.end() && emg->is_object()) {
        Json row = Json::object();
        row["session_id"] = session;
        row["series_id"] = optionalText(series);
        row["shot_timestamp"] = shotTs;
        row["fs"] = realValue(*emg, "fs");
        row["break_index"] = integerValue(*emg, "break_index");
        row["envelope"] = joinedDecimals(emg->contains("envelope") ? emg->at("envelope") : Json(nullptr), 2);
        emgRow = std::move(row);
    }
    const int laneNumber = static_cast<int>(lane.get<qint64>());
    // The separator keeps keys distinct: without it, session "a1" with lane 2 and session "a" with
    // lane 12 would both give "a12".
    const QString counterKey = session + QLatin1Char('\x1f') + QString::number(laneNumber);
    // QHash creates a missing counter as 0, so the first shot of a lane in a session gets index 1.
    // The counts live only in this object and start again with a new writer.
    const int shotIndex = ++m_shotCounts[counterKey];
    Json row = Json::object();
    row["sessionId"] = session;
    // An empty callback is allowed and leaves the player NULL.
    row["playerId"] = optionalText(playerOfLane ? playerOfLane(laneNumber) : std::nullopt);
    row["lane"] = laneNumber;
    row["shotTs"] = shotTs;
    row["shotIndex"] = shotIndex;
    row["windowJson"] = jsonText(message);
    m_lists[laneWindows].append(Pending { std::move(row) });
    if (ecgRow) {
        m_lists[ecgWindows].append(Pending { std::move(*ecgRow) });
    }
    if (emgRow) {
        m_lists[emgWindows].append(Pending { std::move(*emgRow) });
    }
}

void BiometricsWriter::addPairingEvent(const QDateTime& at, const std::optional<QString>& device, int lane,
    const std::optional<QString>& playerId, const QString& state)
{
    // Only noted here; writeLanePhase decides by the state what is written.
    m_pairings.append(PendingPairing { PairingEvent { lane, state, device, playerId, at } });
}

bool BiometricsWriter::hasPendingRows() const
{
    return pendingCount() > 0;
}

// Includes rows that wait for their second try, so hasPendingRows stays true after a failed first
// write.
int BiometricsWriter::pendingCount() const
{
    int count = static_cast<int>(m_pairings.size());
    for (const QList<Pending>& list : m_lists) {
        count += static_cast<int>(list.size());
    }
    return count;
}

QCoro::Task<> BiometricsWriter::flushBiometricBuffers()
{
    if (!hasPendingRows()) {
        co_return;
    }
    storage::Database* db = nullptr;
    try {
        // The QPointer turns null when the helper is destroyed, which is handled like a database
        // that cannot be opened.
        if (!m_helper) {
            throw std::runtime_error("no database");
        }
        db = co_await m_helper->database();
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[BiometricsWriter] flush failed: ") + QString::fromUtf8(error.what()));
        co_return;
    }
    // The lists are taken only inside flushInto, after the wait. A failed open therefore leaves
    // them untouched, and rows added during the wait go out with this flush.
    flushInto(*db);
}

// Works on its own copy of rows and sets the mark there. Rows already marked are dropped, and the
// rest go ahead of rows added since: with A marked, B unmarked and C in the list, the list becomes
// B, C with B now marked.
void BiometricsWriter::putBack(List list, QList<Pending> rows)
{
    QList<Pending> kept;
    for (Pending& pending : rows) {
        if (!pending.retried) {
            pending.retried = true;
            kept.append(std::move(pending));
        }
    }
    kept.append(m_lists[list]);
    m_lists[list] = std::move(kept);
}

// Throws on failure, and flushInto then puts all three lists back. They share one transaction so
// that a later retry does not insert rows a second time.
void BiometricsWriter::writeLanePhase(storage::Database& db, const QList<Pending>& samples,
    const QList<Pending>& windows, const QList<PendingPairing>& pairings)
{
    db.transaction([&](storage::Database& tx) {
        for (const Pending& pending : samples) {
            tx.insert(QStringLiteral("biometric_samples"), pending.row);
        }
        for (const Pending& pending : windows) {
            tx.insert(QStringLiteral("biometric_shot_windows"), pending.row);
        }
        // Events are applied in the order they arrived, so a connect and a disconnect from the
        // same flush work: the update finds the row inserted just before it. A state other than
        // these two writes nothing.
        for (const PendingPairing& pending : pairings) {
            const PairingEvent& event = pending.event;
            if (event.state == QLatin1String("connected")) {
                Json row = Json::object();
                row["sessionId"] = m_sessionId();
                row["lane"] = event.lane;
                row["playerId"] = optionalText(event.playerId);
                row["deviceName"] = optionalText(event.device);
                row["pairedAt"] = localIsoText(event.at);
                tx.insert(QStringLiteral("biometric_pairings"), row);
            } else if (event.state == QLatin1String("disconnected")) {
                // Closes only the newest open pairing of the lane. With open rows 4 and 7 the
                // subselect yields 7; with none it yields NULL, which matches no id, so nothing is
                // updated.
                tx.execute(QStringLiteral("UPDATE biometric_pairings SET unpairedAt = ? WHERE id = (SELECT id FROM "
                                          "biometric_pairings WHERE sessionId = ? AND lane = ? AND unpairedAt IS NULL "
                                          "ORDER BY id DESC LIMIT 1)"),
                    { Json(localIsoText(event.at)), Json(m_sessionId()), Json(event.lane) });
            }
        }
    });
}

// Writes one list in its own transaction and handles a failure itself by logging it and putting
// the rows back. A list passed here needs an entry in steps; laneSamples and laneWindows have none
// because writeLanePhase writes them.
bool BiometricsWriter::writeBatch(storage::Database& db, List list, const QList<Pending>& rows)
{
    static const QHash<int, TableStep> steps {
        { focusRows, { "focus_samples", "💾 Velorin: Flushed ", " focus samples to DB", "❌ Velorin: Error inserting focus samples batch: " } },
        { blinkRows, { "blink_events", "", "", "❌ Velorin: Error inserting blink events: " } },
        { rpeakRows, { "rpeaks", "💾 Velorin ECG: Flushed ", " R-peaks to DB", "❌ Velorin ECG: Error inserting R-peaks batch: " } },
        { ecgRows, { "ecg_samples", "💾 Velorin ECG: Flushed ", " ECG samples to DB", "❌ Velorin ECG: Error inserting ECG samples batch: " } },
        { emgRows, { "emg_samples", "💾 Velorin EMG: Flushed ", " EMG samples to DB", "❌ Velorin EMG: Error inserting EMG samples batch: " } },
        { emgWindows, { "shot_emg_window", "", "", "❌ Velorin EMG: Error inserting shot EMG window: " } },
        { ecgWindows, { "shot_ecg_window", "", "", "❌ Velorin ECG: Error inserting shot ECG window: " } },
    };
    if (rows.isEmpty()) {
        return true;
    }
    const TableStep step = steps.value(list);
    const QString table = QString::fromLatin1(step.table);
    try {
        db.transaction([&](storage::Database& tx) {
            for (const Pending& pending : rows) {
                // With Replace, a row that collides with a stored one on a unique key takes its
                // place and does not fail the batch.
                tx.insert(table, pending.row, storage::ConflictAction::Replace);
            }
        });
    } catch (const std::exception& error) {
        // The messages hold non-ASCII characters, so they are read as UTF-8; the table names are
        // plain ASCII.
        debugPrint(QString::fromUtf8(step.failure) + QString::fromUtf8(error.what()));
        putBack(list, rows);
        return false;
    }
    if (*step.flushed != '\0') {
        debugPrint(QString::fromUtf8(step.flushed) + QString::number(rows.size()) + QString::fromUtf8(step.noun));
    }
    return true;
}

void BiometricsWriter::flushInto(storage::Database& db)
{
    if (!hasPendingRows()) {
        return;
    }
    // Taken before the first statement: rows added from here on belong to the next flush.
    std::array<QList<Pending>, listCount> taken;
    for (int list = 0; list < listCount; ++list) {
        taken[list].swap(m_lists[list]);
    }
    QList<PendingPairing> pairings;
    pairings.swap(m_pairings);

    // Pairings alone are reason enough for this phase; with all three empty no transaction is
    // opened.
    if (!taken[laneSamples].isEmpty() || !taken[laneWindows].isEmpty() || !pairings.isEmpty()) {
        try {
            writeLanePhase(db, taken[laneSamples], taken[laneWindows], pairings);
        } catch (const std::exception& error) {
            debugPrint(QStringLiteral("[BiometricsWriter] flush failed: ") + QString::fromUtf8(error.what()));
            // A failure here does not end the flush: the rows go back to their own lists and the
            // remaining tables are still written below.
            putBack(laneSamples, taken[laneSamples]);
            putBack(laneWindows, taken[laneWindows]);
            QList<PendingPairing> kept;
            // The same rule as putBack, written out because pairings have their own type and list:
            // first failure marks, second drops, and the kept ones go in front.
            for (PendingPairing& pending : pairings) {
                if (!pending.retried) {
                    pending.retried = true;
                    kept.append(std::move(pending));
                }
            }
            kept.append(m_pairings);
            m_pairings = std::move(kept);
        }
    }
    try {
        // One failed list does not hold up those after it, since writeBatch reports failure by its
        // result and not by an exception.
        for (List list : { focusRows, blinkRows, rpeakRows, ecgRows, emgRows, emgWindows, ecgWindows }) {
            writeBatch(db, list, taken[list]);
        }
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[BiometricsWriter] v68 flush failed: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace tarvex::biometrics
