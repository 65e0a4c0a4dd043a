#pragma once

#include "training/event_type.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace tarvex::modes
{

// What every stage challenge's run holds, whatever it judges: who shot it on which event and stage,
// the shots and the run's own result. Each challenge's record adds its own figures and its own row
// form; the ladder services read only these.
template <typename Stage> struct ChallengeSessionRecord {
    static constexpr int kShotsPerRun = 60;

    QString id;
    QString playerId;
    QString sessionId;
    training::EventType eventType = training::EventType::airPistol10m;
    Stage stage = Stage::beginner;
    bool isSuccess = false;
    int totalShots = 0;
    QList<double> shotScores;
    QDateTime startTime;
    std::chrono::milliseconds duration { 0 };
    std::optional<QString> failureReason;

    bool operator==(const ChallengeSessionRecord&) const = default;

    // A new run of the training session, started now; its id is the session's with the challenge's
    // suffix.
    void begin(training::EventType event, const QString& player, const QString& trainingSessionId,
        Stage runStage, const QString& idSuffix)
    {
        id = trainingSessionId + idSuffix;
        playerId = player;
        sessionId = trainingSessionId;
        eventType = event;
        stage = runStage;
        startTime = QDateTime::currentDateTime();
    }
};

} // namespace tarvex::modes
