#pragma once

#include "platform/json.h"
#include "storage/database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// The biometric streams of an imported session: the file's section split into rows of the seven
// tables, their insert, the sample markers and the per-shot focus filled in from the streams.
namespace tarvex::players
{

struct BiometricRowSet {
    QList<Json> focusRows;
    QList<Json> rpeakRows;
    QList<Json> ecgRows;
    QList<Json> emgRows;
    QList<Json> shotEmgWindows;
    QList<Json> shotEcgWindows;
    QList<Json> blinkRows;

    bool isEmpty() const;
};

// File key and column, in column order.
using ColumnMapping = std::vector<std::pair<const char*, const char*>>;

// One row per entry of the block's "timestamp" list; a column list of another length gives nulls.
// Raises when a timestamp is neither a number nor null.
QList<Json> columnarToRows(const Json& block, const QString& sessionId, const ColumnMapping& mapping);
// Raises when a converted value is of the wrong kind.
BiometricRowSet biometricSectionToRows(const Json& section, const QString& sessionId);

// The focus of the sample nearest to t within 2000 ms (the earlier on a tie); none without one.
std::optional<double> nearestFocusSample(
    const QList<qint64>& times, const QList<std::optional<double>>& values, qint64 t);
// A blink within 500 ms of t.
bool blinkNear(const QList<qint64>& blinkTimes, qint64 t);
// Appends the whole values of key that are 1 or more; raises on a value that is not a number.
void collectSampleTimestamps(const QList<Json>& rows, const char* key, QList<qint64>& target);

// Each table's rows when the table holds none of the session yet; then the sample markers of
// biometric_samples. Errors pass to the caller.
void insertBiometricStreams(storage::Database& db, const BiometricRowSet& rows, const QString& sessionId);
void insertBiometricSampleMarkers(
    storage::Database& db, const BiometricRowSet& rows, const QString& playerId, const QString& sessionId);
// Fills focus_level and eye_blink_detected of the session's shots from its streams. Never raises.
void backfillShotFocusFromStreams(storage::Database& db, const QString& sessionId);

} // namespace tarvex::players
