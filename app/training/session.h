#pragma once

#include "platform/json.h"
#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/series.h"
#include "training/session_enums.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <chrono>
#include <optional>

namespace tarvex::training
{

inline constexpr QLatin1String kSessionInProgress { "in_progress" };
inline constexpr QLatin1String kSessionComplete { "complete" };

// One session of one player with its series.
struct Session {
    QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString playerId {};
    MatchMode matchType = MatchMode::practice;
    TargetType targetType = TargetType::airPistol;
    // kSessionInProgress while running or paused, kSessionComplete once completed.
    QString status = kSessionInProgress;
    // The integer total of the match shots, held as a real.
    double totalScore = 0.0;
    double totalDecimalScore = 0.0;
    QDateTime startTime {};
    QDateTime lastUpdated = QDateTime::currentDateTime();
    // Stored in whole seconds.
    std::chrono::milliseconds duration { 0 };
    bool includedPrepTime = false;
    bool includedSightingTime = false;
    QList<Series> series {};
    MatchPhase currentPhase = MatchPhase::preparation;
    // Time left on the phase clock; stored in whole seconds.
    std::chrono::milliseconds remainingTime { 0 };
    int shotsRemaining = 0;
    bool isPaused = false;
    // Reserved; nothing sets it.
    std::optional<QString> resumePoint {};
    // The "matchType" text exactly as a stored map held it.
    std::optional<QString> storedMatchType {};
    // The event the session was shot in, when its writer knows it; the stored row takes it in
    // place of the player's main event (a player of several events shoots any of them).
    std::optional<EventType> eventType {};

    // The `sessions` map form.
    Json toMap() const;
    // The map form plus "eventType", "decimalTotalScore" and the series.
    Json toTransferMap() const;

    // Reads a `sessions` row with its already read series. A row without a
    // text id or player id, or with an unreadable start time, is logged and
    // raises RecordError.
    static Session fromMap(const Json& row, QList<Series> series);

    // "Session(id: …, player: …, type: MatchMode.match60, score: 571.3)"
    QString toString() const;

    // Sessions are the same session when id, player, mode and status agree.
    bool operator==(const Session& other) const
    {
        return id == other.id && playerId == other.playerId && matchType == other.matchType
            && status == other.status;
    }
};

inline size_t qHash(const Session& session, size_t seed = 0)
{
    return qHashMulti(
        seed, session.id, session.playerId, static_cast<int>(session.matchType), session.status);
}

} // namespace tarvex::training
