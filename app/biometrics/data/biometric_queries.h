#pragma once

#include "platform/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace tarvex::storage
{
class Database;
} // namespace tarvex::storage

namespace tarvex::biometrics
{

// The per-signal rows of one recording, in time order. They never raise: a failure logs its
// "❌ Velorin" line and gives an empty list.
QList<Json> focusSamplesForSession(storage::Database& db, const QString& sessionId);
QList<Json> blinkEventsFor(storage::Database& db, const QString& sessionId);
QList<Json> rpeaksFor(storage::Database& db, const QString& sessionId);
QList<Json> ecgSamplesFor(storage::Database& db, const QString& sessionId);
QList<Json> emgSamplesFor(storage::Database& db, const QString& sessionId);
QList<Json> shotEcgWindowsFor(storage::Database& db, const QString& sessionId);
QList<Json> shotEmgWindowsFor(storage::Database& db, const QString& sessionId);
// False on any failure (logged).
bool hasFocusSamples(storage::Database& db, const QString& sessionId);
bool hasRpeaks(storage::Database& db, const QString& sessionId);
bool hasEmgSamples(storage::Database& db, const QString& sessionId);

// The controller recording of the player's range samples from `fromMs` to `untilMs` whose first sample
// lies nearest to `fromMs` (more samples on a tie). Database errors reach the caller.
std::optional<QString> controllerSessionForPlayer(storage::Database& db, const QString& playerId, qint64 fromMs, qint64 untilMs);
// The recording of a training session from `startMs` to `lastMs`: as above over the hour after the
// session, among the recordings that have samples within the session's span widened by 60 s.
std::optional<QString> recordingForSession(storage::Database& db, const QString& playerId, qint64 startMs, qint64 lastMs);
// Every row of both range tables of the recording names this player (a null player is another shooter).
bool isSoleAttributedShooter(storage::Database& db, const QString& playerId, const QString& controllerSessionId);
// A session time as epoch ms: a number truncated, a text of digits as it reads, an ISO-8601 text (rounded
// down); none otherwise.
std::optional<qint64> sessionTimeMs(const Json& value);

// Links training sessions to the recordings of their shooter, with two caches kept for its life.
class BiometricFocusSource
{
public:
    explicit BiometricFocusSource(storage::Database& db);

    // Raises database errors.
    std::optional<QString> controllerSessionFor(const QString& trainingSessionId);
    // The recording's focus rows within the session's span widened by 60 s; never raises.
    QList<Json> focusRowsFor(const QString& trainingSessionId);

private:
    storage::Database& m_db;
    QHash<QString, std::optional<QString>> m_controllerSessions;
    QHash<QString, std::pair<qint64, qint64>> m_spans;
};

} // namespace tarvex::biometrics
