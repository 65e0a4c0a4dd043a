/*
 * Reads one shooter's headband data for a recording, choosing between two kinds of stored rows.
 * Detail queries take only a session id, so BiometricDataReader uses them when its player is the
 * sole shooter; several readings also require that the matching detail rows exist, and otherwise
 * rebuild them from the player's own samples and shot windows. The free functions do that
 * rebuilding on plain row lists, without a database. SessionBiometricsReader sits in front and
 * turns a training session id into its recording id before reading. The methods are coroutines
 * that use members after suspension, so a reader must outlive the tasks it has started.
 */
#include "biometrics/data/biometric_data_reader.h"

#include "analysis/headband_reads.h"
#include "biometrics/data/biometric_queries.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tarvex::biometrics
{

namespace
{

// Drops the fraction toward zero, so 12.9 gives 12 and -12.9 gives -12. Text, null, NaN and
// infinity give the fallback; the finite test has to come before the cast, which is undefined for
// them.
qint64 truncated(const Json& value, qint64 fallback = 0)
{
    return value.is_number() && std::isfinite(value.get<double>()) ? static_cast<qint64>(std::trunc(value.get<double>()))
                                                                   : fallback;
}

// Keeps the key in the rebuilt row even without a reading, so a missing focus is null and not a
// misleading 0.
Json doubleOrNull(const Json& value)
{
    return value.is_number() ? Json(value.get<double>()) : Json(nullptr);
}

// Window times are seconds relative to the shot, negative before it: -0.25 becomes -250. Rounding
// avoids losing a millisecond when the product lands just under a whole number.
qint64 relMs(double seconds)
{
    return static_cast<qint64>(std::llround(seconds * 1000.0));
}

// The result points into the given object, so it is valid only while that object lives and is
// unchanged; callers keep the decoded window in a local for this reason. A member of another type
// counts as missing.
const Json* objectMember(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_object() ? &*found : nullptr;
}

const Json* listMember(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_array() ? &*found : nullptr;
}

// Stable, so rows with equal timestamps keep the order in which they were appended; in
// rebuiltFocusRows a sample row stays ahead of a window's blink at the same millisecond.
void sortByTimestamp(QList<Json>& rows)
{
    std::stable_sort(rows.begin(), rows.end(),
        [](const Json& a, const Json& b) { return truncated(a.value("timestamp", Json(0))) < truncated(b.value("timestamp", Json(0))); });
}

} // namespace

std::optional<Json> decodeWindow(const Json& row)
{
    const auto text = row.find("windowJson");
    if (text == row.end() || !text->is_string()) {
        return std::nullopt;
    }
    Json window = parseJson(QString::fromStdString(text->get<std::string>()));
    // Valid JSON may also be a list or a number, which the callers could not search by member
    // name.
    if (!window.is_object()) {
        return std::nullopt;
    }
    return window;
}

std::optional<Json> focusSummaryFromSamples(const QList<Json>& samples)
{
    QList<double> focus;
    qint64 blinks = 0;
    for (const Json& row : samples) {
        const Json value = row.value("focus", Json(nullptr));
        if (value.is_number()) {
            focus.append(value.get<double>());
        }
        // The samples carry a running count, so the highest value is the total and adding them up
        // would count blinks again: 3, 5, 5 gives 5. Rows without a focus reading still take part.
        blinks = std::max(blinks, truncated(row.value("blink", Json(0))));
    }
    // Besides reporting that there is no reading, this keeps the division and the dereferenced
    // minimum and maximum below from meeting an empty list.
    if (focus.isEmpty()) {
        return std::nullopt;
    }
    double sum = 0.0;
    int high = 0;
    for (double value : focus) {
        sum += value;
        // The bound is inclusive: readings of 65, 70 and 80 give two high samples out of three,
        // with an average near 71.7.
        high += value >= 70.0 ? 1 : 0;
    }
    return Json { { "avg_focus", sum / focus.size() }, { "min_focus", *std::min_element(focus.cbegin(), focus.cend()) },
        { "max_focus", *std::max_element(focus.cbegin(), focus.cend()) }, { "total_blinks", blinks },
        { "high_focus_samples", high }, { "total_samples", focus.size() } };
}

// Merges two sources of blinks. A sample is marked when its running count exceeds that of the
// sample before, so counts 4, 4, 5 mark only the third. The first sample has nothing to compare
// with and stays unmarked, and a falling count marks nothing but becomes the new base.
QList<Json> rebuiltFocusRows(const QList<Json>& samples, const QList<Json>& windowRows)
{
    QList<Json> rows;
    std::optional<qint64> previous;
    for (const Json& sample : samples) {
        const qint64 count = truncated(sample.value("blink", Json(0)));
        rows.append(Json { { "timestamp", truncated(sample.value("ts", Json(0))) },
            { "focus", doubleOrNull(sample.value("focus", Json(nullptr))) },
            { "distraction", doubleOrNull(sample.value("distraction", Json(nullptr))) },
            { "blink_detected", previous && *previous < count ? 1 : 0 } });
        previous = count;
    }
    for (const Json& row : windowRows) {
        const std::optional<Json> window = decodeWindow(row);
        const Json* focus = window ? objectMember(*window, "focus") : nullptr;
        const Json* blinks = focus ? listMember(*focus, "blinks_rel") : nullptr;
        if (blinks == nullptr) {
            continue;
        }
        const qint64 shotTs = truncated(window->value("shot_ts", Json(0)));
        for (const Json& rel : *blinks) {
            if (rel.is_number()) {
                // A window's blink has an exact time but no reading of its own, hence the null
                // focus and distraction. With shot_ts 10000, a blink at -0.4 lands at 9600.
                rows.append(Json { { "timestamp", shotTs + relMs(rel.get<double>()) }, { "focus", nullptr },
                    { "distraction", nullptr }, { "blink_detected", 1 } });
            }
        }
    }
    // Window blinks were appended after the samples although their times fall among them.
    sortByTimestamp(rows);
    return rows;
}

QList<Json> rebuiltRpeakRows(const QList<Json>& windowRows)
{
    QList<Json> rows;
    for (const Json& row : windowRows) {
        const std::optional<Json> window = decodeWindow(row);
        const Json* ecg = window ? objectMember(*window, "ecg") : nullptr;
        const Json* beats = ecg ? listMember(*ecg, "beats_rel") : nullptr;
        if (beats == nullptr) {
            continue;
        }
        const qint64 shotTs = truncated(window->value("shot_ts", Json(0)));
        // Starts afresh for each window, so the gap between two shots is not taken for a heartbeat
        // interval. With shot_ts 10000, beats at -0.8 and 0.05 give 9200 with rr_ms 0 and 10050
        // with rr_ms 850.
        std::optional<qint64> previous;
        for (const Json& rel : *beats) {
            if (!rel.is_number()) {
                continue;
            }
            const qint64 t = shotTs + relMs(rel.get<double>());
            rows.append(Json { { "timestamp", t }, { "rr_ms", previous ? t - *previous : 0 } });
            previous = t;
        }
    }
    sortByTimestamp(rows);
    return rows;
}

// Zero, negative and missing rates are dropped as no reading. The rows keep the order of the
// samples without sorting, so the caller must pass them in time order, as rangeSamples requests.
QList<Json> rebuiltHeartRows(const QList<Json>& samples)
{
    QList<Json> rows;
    for (const Json& sample : samples) {
        const Json bpm = sample.value("bpm", Json(nullptr));
        if (bpm.is_number() && bpm.get<double>() > 0) {
            rows.append(Json { { "timestamp", truncated(sample.value("ts", Json(0))) }, { "bpm", bpm.get<double>() } });
        }
    }
    return rows;
}

QList<Json> rebuiltShotEmgWindows(const QList<Json>& windowRows)
{
    QList<Json> rows;
    for (const Json& row : windowRows) {
        const std::optional<Json> window = decodeWindow(row);
        const Json* emg = window ? objectMember(*window, "emg") : nullptr;
        const Json* envelope = emg ? listMember(*emg, "envelope") : nullptr;
        if (envelope == nullptr || envelope->empty()) {
            continue;
        }
        QStringList values;
        for (const Json& value : *envelope) {
            if (value.is_number()) {
                // The envelope goes out as comma-separated text, so 0.5 and 1.25 become
                // "0.5,1.25". dump writes a decimal point whatever the locale, which keeps the
                // separator unambiguous.
                values.append(QString::fromStdString(value.dump()));
            }
        }
        const Json fs = emg->value("fs", Json(nullptr));
        rows.append(Json { { "shot_timestamp", truncated(window->value("shot_ts", Json(0))) },
            { "fs", fs.is_number() ? fs.get<double>() : 50.0 }, { "break_index", truncated(emg->value("break_index", Json(0))) },
            { "envelope", values.join(QLatin1Char(',')) } });
    }
    return rows;
}

// Gives the focus at the moment of each shot, keyed by shot time. If two windows carry the same
// time, the later one in the list replaces the earlier.
QMap<qint64, double> focusAtShotsFrom(const QList<Json>& windowRows)
{
    QMap<qint64, double> map;
    for (const Json& row : windowRows) {
        const std::optional<Json> window = decodeWindow(row);
        const Json* focus = window ? objectMember(*window, "focus") : nullptr;
        const Json* curve = focus ? listMember(*focus, "curve") : nullptr;
        const auto shotTs = window ? window->find("shot_ts") : Json::const_iterator();
        // The order of these tests matters: without a window the curve is null, so the condition
        // ends before window is dereferenced.
        if (curve == nullptr || curve->empty() || shotTs == window->end() || !shotTs->is_number()) {
            continue;
        }
        const qint64 last = static_cast<qint64>(curve->size()) - 1;
        // A break index outside the curve takes its nearest end: for five points, 9 reads point 4
        // and -1 reads point 0. The empty curve was skipped above, so the upper bound is at least
        // 0, as clamp requires.
        const qint64 index = std::clamp(truncated(focus->value("break_index", Json(0))), qint64(0), last);
        const Json& value = curve->at(static_cast<std::size_t>(index));
        if (value.is_number()) {
            map.insert(truncated(*shotTs), value.get<double>());
        }
    }
    return map;
}

BiometricDataReader::BiometricDataReader(QPointer<storage::DatabaseHelper> helper, QString playerId)
    : m_helper(std::move(helper))
    , m_playerId(std::move(playerId))
{
}

QCoro::Task<storage::Database*> BiometricDataReader::database()
{
    // The QPointer turns null when the helper is destroyed. The exception reaches whoever awaits
    // the task, so the readers here fail instead of returning an empty result.
    if (!m_helper) {
        throw std::runtime_error("no database");
    }
    co_return co_await m_helper->database();
}

bool BiometricDataReader::isSoleShooterOf(storage::Database& db, const QString& sessionId)
{
    // Looks for the entry itself, because a stored false is an answer too and must not trigger the
    // query again. Later changes of attribution are not seen by this reader.
    if (const auto cached = m_sole.constFind(sessionId); cached != m_sole.cend()) {
        return *cached;
    }
    const bool sole = isSoleAttributedShooter(db, m_playerId, sessionId);
    m_sole.insert(sessionId, sole);
    return sole;
}

// Filters by player as well as session, which is what lets a shared recording be read for one
// shooter; rebuiltFocusRows relies on the order by ts to compare neighbouring blink counts.
QList<Json> BiometricDataReader::rangeSamples(storage::Database& db, const QString& sessionId)
{
    return db.query(QStringLiteral("biometric_samples"), QStringLiteral("sessionId = ? AND playerId = ?"),
        { Json(sessionId), Json(m_playerId) }, QStringLiteral("ts"));
}

QList<Json> BiometricDataReader::rangeShotWindows(storage::Database& db, const QString& sessionId)
{
    return db.query(QStringLiteral("biometric_shot_windows"), QStringLiteral("sessionId = ? AND playerId = ?"),
        { Json(sessionId), Json(m_playerId) }, QStringLiteral("shotTs"));
}

QCoro::Task<std::optional<Json>> BiometricDataReader::sessionFocusSummary(QString sessionId)
{
    storage::Database& db = *co_await database();
    // The detail summary covers the whole session whoever wore the band, so it is used only for a
    // sole shooter. A sole shooter without detail focus rows gets the range samples instead.
    if (isSoleShooterOf(db, sessionId) && hasFocusSamples(db, sessionId)) {
        co_return co_await analysis::querySessionFocusSummary(m_helper, sessionId);
    }
    co_return focusSummaryFromSamples(rangeSamples(db, sessionId));
}

// For samples at 1000, 2000 and 4000 with no focus in the second, this gives three snapshots, one
// unreadable and a span of 3000. A row without a numeric time still counts as a snapshot but
// leaves the span alone.
QCoro::Task<SignalCoverage> BiometricDataReader::signalCoverage(QString sessionId)
{
    storage::Database& db = *co_await database();
    SignalCoverage coverage;
    std::optional<qint64> first;
    std::optional<qint64> last;
    for (const Json& row : rangeSamples(db, sessionId)) {
        ++coverage.snapshots;
        if (!row.value("focus", Json(nullptr)).is_number()) {
            ++coverage.unreadable;
        }
        if (const Json ts = row.value("ts", Json(nullptr)); ts.is_number()) {
            const auto t = static_cast<qint64>(ts.get<double>());
            first = first ? std::min(*first, t) : t;
            last = last ? std::max(*last, t) : t;
        }
    }
    if (first && last) {
        coverage.spanMs = *last - *first;
    }
    co_return coverage;
}

QCoro::Task<QList<Json>> BiometricDataReader::playerFocusRows(QString sessionId)
{
    storage::Database& db = *co_await database();
    if (isSoleShooterOf(db, sessionId) && hasFocusSamples(db, sessionId)) {
        co_return focusSamplesForSession(db, sessionId);
    }
    co_return rebuiltFocusRows(rangeSamples(db, sessionId), rangeShotWindows(db, sessionId));
}

QCoro::Task<QMap<qint64, double>> BiometricDataReader::focusAtShots(QString sessionId)
{
    storage::Database& db = *co_await database();
    // Reads the player's own windows in either case, so no sole-shooter test is needed.
    co_return focusAtShotsFrom(rangeShotWindows(db, sessionId));
}

// There is no rebuilt fallback here: a shared recording gives an empty list, though
// playerFocusRows may still mark blinks taken from the range tables.
QCoro::Task<QList<Json>> BiometricDataReader::playerBlinkEvents(QString sessionId)
{
    storage::Database& db = *co_await database();
    if (isSoleShooterOf(db, sessionId) && co_await analysis::hasBlinkEvents(m_helper, sessionId)) {
        co_return blinkEventsFor(db, sessionId);
    }
    co_return QList<Json> {};
}

QCoro::Task<bool> BiometricDataReader::hasPlayerBlinkEvents(QString sessionId)
{
    storage::Database& db = *co_await database();
    // Uses the same condition as playerBlinkEvents, so the two agree. A player who is not the sole
    // shooter is answered without the second query.
    co_return isSoleShooterOf(db, sessionId) && co_await analysis::hasBlinkEvents(m_helper, sessionId);
}

// Shares its condition with playerRpeaks, so rates and beats for a recording both come from detail
// rows or both from range rows.
QCoro::Task<QList<Json>> BiometricDataReader::playerHeartRows(QString sessionId)
{
    storage::Database& db = *co_await database();
    // The R-peaks, not the ECG rows, tell whether the detail rows are there.
    if (isSoleShooterOf(db, sessionId) && hasRpeaks(db, sessionId)) {
        co_return ecgSamplesFor(db, sessionId);
    }
    co_return rebuiltHeartRows(rangeSamples(db, sessionId));
}

QCoro::Task<QList<Json>> BiometricDataReader::playerRpeaks(QString sessionId)
{
    storage::Database& db = *co_await database();
    if (isSoleShooterOf(db, sessionId) && hasRpeaks(db, sessionId)) {
        co_return rpeaksFor(db, sessionId);
    }
    co_return rebuiltRpeakRows(rangeShotWindows(db, sessionId));
}

// Continuous EMG is not rebuilt from the range tables, so a shared recording gives an empty list;
// playerShotEmgWindows still offers the envelopes around the shots.
QCoro::Task<QList<Json>> BiometricDataReader::playerEmgSamples(QString sessionId)
{
    storage::Database& db = *co_await database();
    if (isSoleShooterOf(db, sessionId)) {
        co_return emgSamplesFor(db, sessionId);
    }
    co_return QList<Json> {};
}

QCoro::Task<QList<Json>> BiometricDataReader::playerShotEmgWindows(QString sessionId)
{
    storage::Database& db = *co_await database();
    // Tests for the EMG samples and not for finished windows; without them the envelopes stored
    // with the shot windows take their place.
    if (isSoleShooterOf(db, sessionId) && hasEmgSamples(db, sessionId)) {
        co_return shotEmgWindowsFor(db, sessionId);
    }
    co_return rebuiltShotEmgWindows(rangeShotWindows(db, sessionId));
}

QCoro::Task<QList<Json>> BiometricDataReader::playerShotEcgWindows(QString sessionId)
{
    storage::Database& db = *co_await database();
    if (isSoleShooterOf(db, sessionId)) {
        co_return shotEcgWindowsFor(db, sessionId);
    }
    co_return QList<Json> {};
}

SessionBiometricsReader::SessionBiometricsReader(QPointer<storage::DatabaseHelper> helper, QString playerId)
    : m_helper(helper)
    , m_reader(helper, std::move(playerId))
{
}

// Defined here because the header only declares BiometricFocusSource, and the unique pointer needs
// the full type to delete it.
SessionBiometricsReader::~SessionBiometricsReader() = default;

// Makes the focus source on first use and keeps it. The returned pointer belongs to this reader
// and must not outlive it.
QCoro::Task<BiometricFocusSource*> SessionBiometricsReader::source()
{
    if (!m_source) {
        if (!m_helper) {
            throw std::runtime_error("no database");
        }
        storage::Database* db = co_await m_helper->database();
        // Tested again because another task on this reader may have made the source while this one
        // waited for the database. Replacing it would destroy an object that the other task may
        // still be using.
        if (!m_source) {
            m_source = std::make_unique<BiometricFocusSource>(*db);
        }
    }
    co_return m_source.get();
}

QCoro::Task<QString> SessionBiometricsReader::resolveSessionId(QString sessionId)
{
    BiometricFocusSource* focus = co_await source();
    co_return focus->controllerSessionFor(sessionId).value_or(sessionId);
}

// The inner await finishes first, so the reader receives the recording id. The other resolved
// methods follow the same pattern, and calling one with an id that is already resolved repeats the
// lookup.
QCoro::Task<std::optional<Json>> SessionBiometricsReader::resolvedFocusSummary(QString sessionId)
{
    co_return co_await m_reader.sessionFocusSummary(co_await resolveSessionId(sessionId));
}

QCoro::Task<QList<Json>> SessionBiometricsReader::resolvedBlinkEvents(QString sessionId)
{
    co_return co_await m_reader.playerBlinkEvents(co_await resolveSessionId(sessionId));
}

QCoro::Task<bool> SessionBiometricsReader::resolvedHasBlinkEvents(QString sessionId)
{
    co_return co_await m_reader.hasPlayerBlinkEvents(co_await resolveSessionId(sessionId));
}

QCoro::Task<QList<Json>> SessionBiometricsReader::resolvedHeartRows(QString sessionId)
{
    co_return co_await m_reader.playerHeartRows(co_await resolveSessionId(sessionId));
}

QCoro::Task<QList<Json>> SessionBiometricsReader::resolvedShotEmgWindows(QString sessionId)
{
    co_return co_await m_reader.playerShotEmgWindows(co_await resolveSessionId(sessionId));
}

QCoro::Task<QList<Json>> SessionBiometricsReader::resolvedRpeaks(QString sessionId)
{
    co_return co_await m_reader.playerRpeaks(co_await resolveSessionId(sessionId));
}

QCoro::Task<QList<Json>> SessionBiometricsReader::focusRowsFor(QString sessionId)
{
    try {
        BiometricFocusSource* focus = co_await source();
        // Takes the training session id as it is, unlike the resolved methods, since the source
        // needs the session to limit the rows to its span. A failure gives an empty list that the
        // caller cannot tell from a session without rows.
        co_return focus->focusRowsFor(sessionId);
    } catch (const std::exception&) {
    }
    co_return QList<Json> {};
}

// The empty player id does no harm here: focusRowsFor goes through the focus source and does not
// touch the player-bound reader.
AnalysisFocusRows::AnalysisFocusRows(QPointer<storage::DatabaseHelper> helper)
    : m_reader(std::move(helper), QString())
{
}

AnalysisFocusRows::~AnalysisFocusRows() = default;

QCoro::Task<QList<Json>> AnalysisFocusRows::focusRowsForSession(QString sessionId)
{
    co_return co_await m_reader.focusRowsFor(std::move(sessionId));
}

// Each call gives a new reader with empty caches, so a new screen does not inherit the attribution
// answers of an earlier one.
std::unique_ptr<SessionBiometricsReader> newAnalysisSources(QPointer<storage::DatabaseHelper> helper, const QString& playerId)
{
    return std::make_unique<SessionBiometricsReader>(std::move(helper), playerId);
}

} // namespace tarvex::biometrics
