#include "biometrics/data/biometric_queries.h"

#include "training/biometric_session_lookup.h"

#include "platform/debug_log.h"
#include "storage/database.h"

#include <QDateTime>

#include <cmath>
#include <exception>

namespace tarvex::biometrics
{

namespace
{

constexpr qint64 kSpanMarginMs = 60000;
constexpr qint64 kSearchAfterMs = 3600000;

QList<Json> readRows(storage::Database& db, const char* table, const char* order, const QString& sessionId,
    const char* failure)
{
    try {
        return db.query(QString::fromLatin1(table), QStringLiteral("session_id = ?"), { Json(sessionId) },
            QString::fromLatin1(order));
    } catch (const std::exception& error) {
        debugPrint(QString::fromUtf8(failure) + QString::fromUtf8(error.what()));
    }
    return {};
}

bool countAbove0(storage::Database& db, const char* table, const QString& sessionId, const char* failure)
{
    try {
        const QList<Json> rows = db.rawQuery(
            QStringLiteral("SELECT COUNT(*) as cnt FROM %1 WHERE session_id = ?").arg(QLatin1String(table)),
            { Json(sessionId) });
        return !rows.isEmpty() && jsonInt(rows.first(), "cnt") > 0;
    } catch (const std::exception& error) {
        debugPrint(QString::fromUtf8(failure) + QString::fromUtf8(error.what()));
    }
    return false;
}

} // namespace

QList<Json> focusSamplesForSession(storage::Database& db, const QString& sessionId)
{
    return readRows(db, "focus_samples", "timestamp ASC", sessionId, "❌ Velorin: Error querying focus samples for session: ");
}

QList<Json> blinkEventsFor(storage::Database& db, const QString& sessionId)
{
    return readRows(db, "blink_events", "timestamp ASC", sessionId, "❌ Velorin: Error reading blink events: ");
}

QList<Json> rpeaksFor(storage::Database& db, const QString& sessionId)
{
    return readRows(db, "rpeaks", "sample_time ASC", sessionId, "❌ Velorin ECG: Error querying R-peaks: ");
}

QList<Json> ecgSamplesFor(storage::Database& db, const QString& sessionId)
{
    return readRows(db, "ecg_samples", "timestamp ASC", sessionId, "❌ Velorin ECG: Error querying ECG samples: ");
}

QList<Json> emgSamplesFor(storage::Database& db, const QString& sessionId)
{
    return readRows(db, "emg_samples", "timestamp ASC", sessionId, "❌ Velorin EMG: Error querying EMG samples: ");
}

QList<Json> shotEcgWindowsFor(storage::Database& db, const QString& sessionId)
{
    return readRows(
        db, "shot_ecg_window", "shot_timestamp ASC", sessionId, "❌ Velorin ECG: Error querying shot ECG windows: ");
}

QList<Json> shotEmgWindowsFor(storage::Database& db, const QString& sessionId)
{
    return readRows(
        db, "shot_emg_window", "shot_timestamp ASC", sessionId, "❌ Velorin EMG: Error querying shot EMG windows: ");
}

bool hasFocusSamples(storage::Database& db, const QString& sessionId)
{
    return countAbove0(db, "focus_samples", sessionId, "❌ Velorin: Error checking focus samples: ");
}

bool hasRpeaks(storage::Database& db, const QString& sessionId)
{
    return countAbove0(db, "rpeaks", sessionId, "❌ Velorin ECG: Error checking ECG data: ");
}

bool hasEmgSamples(storage::Database& db, const QString& sessionId)
{
    return countAbove0(db, "emg_samples", sessionId, "❌ Velorin EMG: Error checking EMG presence: ");
}

std::optional<QString> controllerSessionForPlayer(storage::Database& db, const QString& playerId, qint64 fromMs, qint64 untilMs)
{
    return training::biometricSessionsForPlayer(db, playerId, fromMs, untilMs, fromMs);
}

std::optional<QString> recordingForSession(storage::Database& db, const QString& playerId, qint64 startMs, qint64 lastMs)
{
    // Only recordings with samples inside the session's own span (widened by a minute) belong to it; the
    // search up to an hour after it only chooses among those.
    const QList<Json> rows = db.rawQuery(
        QStringLiteral("SELECT sessionId, COUNT(*) AS n, MIN(ts) AS minTs FROM biometric_samples WHERE playerId = ? AND ts "
                       "BETWEEN ? AND ? AND sessionId IN (SELECT sessionId FROM biometric_samples WHERE playerId = ? AND ts "
                       "BETWEEN ? AND ?) GROUP BY sessionId ORDER BY ABS(MIN(ts) - ?) ASC, COUNT(*) DESC LIMIT 1"),
        { Json(playerId), Json(startMs), Json(lastMs + kSearchAfterMs), Json(playerId), Json(startMs - kSpanMarginMs),
            Json(lastMs + kSpanMarginMs), Json(startMs) });
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return jsonString(rows.first(), "sessionId");
}

bool isSoleAttributedShooter(storage::Database& db, const QString& playerId, const QString& controllerSessionId)
{
    const QList<Json> rows = db.rawQuery(QStringLiteral("SELECT playerId FROM biometric_samples WHERE sessionId = ? UNION "
                                                        "SELECT playerId FROM biometric_shot_windows WHERE sessionId = ?"),
        { Json(controllerSessionId), Json(controllerSessionId) });
    if (rows.size() != 1) {
        return false;
    }
    const Json player = rows.first().value("playerId", Json(nullptr));
    return player.is_string() && QString::fromStdString(player.get<std::string>()) == playerId;
}

std::optional<qint64> sessionTimeMs(const Json& value)
{
    if (value.is_number()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? std::optional<qint64>(static_cast<qint64>(std::trunc(number))) : std::nullopt;
    }
    if (value.is_string()) {
        // A TEXT column keeps epoch milliseconds written to it as their digits.
        const QString text = QString::fromStdString(value.get<std::string>());
        bool digits = false;
        const qint64 ms = text.toLongLong(&digits);
        if (digits) {
            return ms;
        }
        const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (at.isValid()) {
            return at.toMSecsSinceEpoch();
        }
    }
    return std::nullopt;
}

BiometricFocusSource::BiometricFocusSource(storage::Database& db)
    : m_db(db)
{
}

std::optional<QString> BiometricFocusSource::controllerSessionFor(const QString& trainingSessionId)
{
    if (const auto cached = m_controllerSessions.constFind(trainingSessionId); cached != m_controllerSessions.cend()) {
        return *cached;
    }
    const QList<Json> rows = m_db.rawQuery(
        QStringLiteral("SELECT playerId, startTime, lastUpdated FROM sessions WHERE id = ?"), { Json(trainingSessionId) });
    if (!rows.isEmpty()) {
        const Json& row = rows.first();
        const QString playerId = jsonString(row, "playerId");
        const std::optional<qint64> start = sessionTimeMs(row.value("startTime", Json(nullptr)));
        const std::optional<qint64> last = sessionTimeMs(row.value("lastUpdated", Json(nullptr)));
        if (!playerId.isEmpty() && start && last) {
            const std::optional<QString> found = recordingForSession(m_db, playerId, *start, *last);
            if (found && isSoleAttributedShooter(m_db, playerId, *found)) {
                m_spans.insert(trainingSessionId, { *start, *last });
                m_controllerSessions.insert(trainingSessionId, found);
                return found;
            }
            if (found) {
                debugPrint(QStringLiteral("BiometricFocusSource: focus for session %1 skipped - ctrl session %2 has more "
                                          "than one attributed shooter")
                               .arg(trainingSessionId, *found));
            }
        }
    }
    m_controllerSessions.insert(trainingSessionId, std::nullopt);
    return std::nullopt;
}

QList<Json> BiometricFocusSource::focusRowsFor(const QString& trainingSessionId)
{
    try {
        const std::optional<QString> recording = controllerSessionFor(trainingSessionId);
        if (!recording) {
            return {};
        }
        const auto span = m_spans.constFind(trainingSessionId);
        if (span == m_spans.cend()) {
            return {};
        }
        QList<Json> kept;
        for (const Json& row : focusSamplesForSession(m_db, *recording)) {
            const auto ts = row.find("timestamp");
            if (ts == row.end() || !ts->is_number()) {
                continue;
            }
            const qint64 ms = static_cast<qint64>(std::trunc(ts->get<double>()));
            if (ms >= span->first - kSpanMarginMs && ms <= span->second + kSpanMarginMs) {
                kept.append(row);
            }
        }
        return kept;
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("BiometricFocusSource: focus rows unavailable for %1 - %2")
                       .arg(trainingSessionId, QString::fromUtf8(error.what())));
    }
    return {};
}

} // namespace tarvex::biometrics
