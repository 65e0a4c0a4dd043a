/*
 * Writes the focus level and blink flag of shots into their database rows and reads them back onto
 * shots in memory. The session-level coroutines gather a session's shots and pass them to the
 * helper-based overloads, which await the database and then call the synchronous overloads that
 * run the SQL. Both directions identify a shot by session, millisecond and index, so a shot whose
 * time or index has changed since it was stored no longer finds its row. The focus alert names at
 * the end are a separate text conversion.
 */
#include "biometrics/data/shot_biometric_columns.h"

#include "biometrics/data/biometric_queries.h"
#include "platform/debug_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <QHash>

#include <cmath>
#include <exception>

namespace tarvex::biometrics
{

namespace
{

qint64 shotMs(const training::Shot& shot)
{
    return shot.timestamp.toMSecsSinceEpoch();
}

// Joins time and index into one hash key, such as "1766000000000/3". The index is text so that a
// row without a numeric one can carry "null", which no shot's number equals.
QString shotKey(qint64 ms, const QString& index)
{
    return QString::number(ms) + QLatin1Char('/') + index;
}

} // namespace

void saveShotBiometrics(storage::Database& db, const QString& sessionId, const QList<training::Shot>& shots)
{
    QList<const training::Shot*> kept;
    for (const training::Shot& shot : shots) {
        // Shots without either value are left out, so saving them does not wipe what their rows
        // hold. A shot that is kept writes both columns: one with a blink but no focus level
        // stores NULL as its focus.
        if (shot.focusLevel || shot.eyeBlinkDetected) {
            kept.append(&shot);
        }
    }
    if (kept.isEmpty()) {
        return;
    }
    try {
        // The session store makes the sighting table on first use; a database without it has only shots.
        QList<const char*> tables { "shots" };
        if (db.tableExists(QStringLiteral("sighting_shots"))) {
            tables.append("sighting_shots");
        }
        db.transaction([&](storage::Database& tx) {
            for (const training::Shot* shot : kept) {
                // The list does not tell match shots from sighting shots, so each shot is tried on
                // every table; an UPDATE that matches no row changes nothing.
                for (const char* table : tables) {
                    // A table name cannot be bound as an SQL parameter, so it is put into the
                    // text; it comes only from the literals above. The values themselves are
                    // bound.
                    tx.execute(QStringLiteral("UPDATE %1 SET focus_level = ?, eye_blink_detected = ? WHERE shotIndex = ? "
                                              "AND timestamp = ? AND seriesId IN (SELECT id FROM series WHERE sessionId = ?)")
                                   .arg(QLatin1String(table)),
                        { shot->focusLevel ? Json(*shot->focusLevel) : Json(nullptr), Json(shot->eyeBlinkDetected ? 1 : 0),
                            Json(shot->index), Json(shotMs(*shot)), Json(sessionId) });
                }
            }
        });
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("saveShotBiometrics(%1) skipped: %2").arg(sessionId, QString::fromUtf8(error.what())));
    }
}

QCoro::Task<> saveShotBiometrics(QPointer<storage::DatabaseHelper> helper, QString sessionId, QList<training::Shot> shots)
{
    // Checked before the await, so a session without headband values does not ask for the database
    // at all.
    const bool any = std::any_of(shots.cbegin(), shots.cend(),
        [](const training::Shot& shot) { return shot.focusLevel || shot.eyeBlinkDetected; });
    if (!any) {
        co_return;
    }
    try {
        // The QPointer reads as null once the helper is destroyed. Throwing here sends that case
        // to the same log line as a failed database request.
        if (!helper) {
            throw std::runtime_error("no database");
        }
        storage::Database* db = co_await helper->database();
        saveShotBiometrics(*db, sessionId, shots);
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("saveShotBiometrics(%1) skipped: %2").arg(sessionId, QString::fromUtf8(error.what())));
    }
}

void hydrateShotBiometrics(storage::Database& db, const QString& sessionId, const QList<training::Shot*>& shots)
{
    if (shots.isEmpty()) {
        return;
    }
    try {
        const QString one = QStringLiteral("SELECT s.timestamp AS ts, s.shotIndex AS idx, s.focus_level AS focus, "
                                           "s.eye_blink_detected AS blink FROM %1 s JOIN series r ON s.seriesId = r.id "
                                           "WHERE r.sessionId = ?");
        // The joined query repeats the placeholder, so the session id is bound twice, once for
        // each half.
        const QList<Json> rows = db.tableExists(QStringLiteral("sighting_shots"))
            ? db.rawQuery(one.arg(QLatin1String("shots")) + QStringLiteral(" UNION ALL ") + one.arg(QLatin1String("sighting_shots")),
                { Json(sessionId), Json(sessionId) })
            : db.rawQuery(one.arg(QLatin1String("shots")), { Json(sessionId) });
        if (rows.isEmpty()) {
            return;
        }
        // The values point into `rows`, which therefore has to stay alive and unchanged until the
        // loop over the shots is done. If two rows share a key, the later one wins.
        QHash<QString, const Json*> byKey;
        for (const Json& row : rows) {
            const std::optional<qint64> ms = sessionTimeMs(row.value("ts", Json(nullptr)));
            if (!ms) {
                continue;
            }
            // SQLite may hand the index back as a real number; truncating makes 3.0 into "3", the
            // form the lookup below builds from the shot.
            const Json idx = row.value("idx", Json(nullptr));
            const QString index = idx.is_number() ? QString::number(static_cast<qint64>(std::trunc(idx.get<double>())))
                                                  : QStringLiteral("null");
            byKey.insert(shotKey(*ms, index), &row);
        }
        for (training::Shot* shot : shots) {
            const Json* row = byKey.value(shotKey(shotMs(*shot), QString::number(shot->index)), nullptr);
            if (row == nullptr) {
                continue;
            }
            const Json focus = row->value("focus", Json(nullptr));
            const Json blink = row->value("blink", Json(nullptr));
            const std::optional<double> level = focus.is_number() ? std::optional<double>(focus.get<double>()) : std::nullopt;
            const bool blinked = blink.is_number() && blink.get<double>() != 0.0;
            // A blink of 0 without a focus level counts as nothing stored, so values already on
            // the shot survive. Otherwise both fields are overwritten: a row with a blink and NULL
            // focus clears the shot's focus level.
            if (!level && !blinked) {
                continue;
            }
            shot->focusLevel = level;
            shot->eyeBlinkDetected = blinked;
        }
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("hydrateShotBiometrics(%1) skipped: %2").arg(sessionId, QString::fromUtf8(error.what())));
    }
}

// The task holds bare pointers across the await. The shots must stay where they are until it
// finishes, so their lists must not be resized or destroyed meanwhile.
QCoro::Task<> hydrateShotBiometrics(
    QPointer<storage::DatabaseHelper> helper, QString sessionId, QList<training::Shot*> shots)
{
    if (shots.isEmpty()) {
        co_return;
    }
    try {
        if (!helper) {
            throw std::runtime_error("no database");
        }
        storage::Database* db = co_await helper->database();
        hydrateShotBiometrics(*db, sessionId, shots);
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("hydrateShotBiometrics(%1) skipped: %2").arg(sessionId, QString::fromUtf8(error.what())));
    }
}

QList<training::Shot> sessionShots(const training::Session& session)
{
    QList<training::Shot> shots;
    for (const training::Series& series : session.series) {
        shots.append(series.shots);
        shots.append(series.sightingShots);
    }
    return shots;
}

// The references are non-const so that the pointers lead to the session's own shots and not to
// copies. Adding or removing shots or series afterwards can leave them dangling.
QList<training::Shot*> sessionShotPointers(training::Session& session)
{
    QList<training::Shot*> shots;
    for (training::Series& series : session.series) {
        for (training::Shot& shot : series.shots) {
            shots.append(&shot);
        }
        for (training::Shot& shot : series.sightingShots) {
            shots.append(&shot);
        }
    }
    return shots;
}

// The session is a copy owned by the coroutine, so the caller may change or drop its own while the
// save is pending.
QCoro::Task<> saveSessionShotBiometrics(QPointer<storage::DatabaseHelper> helper, training::Session session)
{
    co_await saveShotBiometrics(helper, session.id, sessionShots(session));
}

QCoro::Task<> hydrateSessionShots(QPointer<storage::DatabaseHelper> helper, training::Session& session)
{
    co_await hydrateShotBiometrics(helper, session.id, sessionShotPointers(session));
}

QString focusAlertModeName(TrainingAppFocusAlertMode mode)
{
    switch (mode) {
    case TrainingAppFocusAlertMode::tone:
        return QStringLiteral("TrainingAppFocusAlertMode.tone");
    case TrainingAppFocusAlertMode::vibrate:
        return QStringLiteral("TrainingAppFocusAlertMode.vibrate");
    case TrainingAppFocusAlertMode::voice:
        // Voice shares the final return, which also covers a value outside the enum.
        break;
    }
    return QStringLiteral("TrainingAppFocusAlertMode.voice");
}

TrainingAppFocusAlertMode focusAlertModeFromName(const QString& name)
{
    // Takes the text after the last dot, so "TrainingAppFocusAlertMode.tone" and a bare "tone"
    // both read as tone.
    const QString value = name.section(QLatin1Char('.'), -1);
    if (value == QLatin1String("tone")) {
        return TrainingAppFocusAlertMode::tone;
    }
    if (value == QLatin1String("vibrate")) {
        return TrainingAppFocusAlertMode::vibrate;
    }
    return TrainingAppFocusAlertMode::voice;
}

} // namespace tarvex::biometrics
