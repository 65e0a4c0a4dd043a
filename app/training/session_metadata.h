#pragma once

#include "platform/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvex::training
{

// The resume record of a solo session, kept in `session_metadata`. Times in whole seconds.
struct SessionMetadata {
    QString id {};
    QString sessionId {};
    std::optional<QString> notes {};
    std::optional<QString> location {};
    std::optional<QString> weatherConditions {};
    std::optional<double> temperature {};
    std::optional<double> humidity {};
    std::optional<QString> coachName {};
    std::optional<Json> customFields {};
    QDateTime createdAt = QDateTime::currentDateTime();
    QDateTime updatedAt = QDateTime::currentDateTime();
    int seriesCompleted = 0;
    int shotsFired = 0;
    int timeElapsed = 0;
    std::optional<int> timeRemaining {};
    std::optional<QString> targetSettings {};
    std::optional<int> lastSavedPosition {};
    std::optional<Json> finalsState {};
    std::optional<Json> timerState {};

    // The id every metadata row made for a session has.
    static QString idForSession(const QString& sessionId) { return sessionId + QStringLiteral("_meta"); }

    // Reads a row or map. The three object fields take JSON text or an object; anything else, or
    // text that is not a JSON object, leaves just that field empty. Never throws.
    static SessionMetadata fromMap(const Json& map);

    // "SessionMetadata(sessionId: …, location: …, notes: …, shots: 12)"
    QString toString() const;
};

} // namespace tarvex::training
