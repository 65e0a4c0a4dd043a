/*
 * Builds a finished session in memory whose totals agree with its match shots, for tests to save
 * or upload.
 */
#pragma once

#include "training/session.h"

namespace tarvex::accounts::test
{

// A completed 60-shot match session of one series with the given match shots and sighters.
inline training::Session accountTestSession(const QString& playerId, int shots, int sighters)
{
    training::Session session;
    session.playerId = playerId;
    session.matchType = training::MatchMode::match60;
    session.targetType = training::TargetType::airRifle;
    session.status = training::kSessionComplete;
    session.startTime = QDateTime::currentDateTime().addSecs(-3600);
    training::Series series;
    // The series points at the identifier the session already has from its construction.
    series.sessionId = session.id;
    for (int i = 0; i < shots; ++i) {
        training::Shot shot;
        // Three match shots therefore total 30, and 31.2 in decimals.
        shot.score = 10;
        shot.decimalScore = 10.4;
        shot.type = training::ShotType::match;
        series.shots.append(shot);
    }
    for (int i = 0; i < sighters; ++i) {
        training::Shot shot;
        // Sighters get no score and stay out of the totals, so a test can tell whether they were
        // left out.
        shot.type = training::ShotType::sighting;
        series.sightingShots.append(shot);
    }
    session.totalScore = 10 * shots;
    session.totalDecimalScore = 10.4 * shots;
    session.series = { series };
    return session;
}

} // namespace tarvex::accounts::test
