#pragma once

#include "players/player.h"
#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/series.h"
#include "training/session_enums.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>

namespace tarvex::shell
{

class Navigator;

// What a screen hands the Match Report when it opens a stored session.
struct MatchReportRequest {
    // 1: the report the Match Analysis screen opens; 2: the one the player analysis screen opens.
    int generation = 1;
    QString sessionId {};
    QList<training::Series> series {};
    training::TargetType targetType = training::TargetType::custom;
    bool decimalScoring = true;
    double totalScore = 0.0;
    double totalDecimalScore = 0.0;
    QDateTime startTime {};
    players::Player player {};
    QString modeLabel {};
    std::chrono::milliseconds duration { 0 };
    bool includedPrepTime = false;
    bool includedSightingTime = false;
    training::MatchMode matchMode = training::MatchMode::practice;
    int expectedShots = 0;
    std::chrono::milliseconds preparationTime { std::chrono::minutes(15) };
    std::chrono::milliseconds matchTime { std::chrono::minutes(15) };
    training::EventType eventType = training::EventType::airPistol10m;
};

// The Match Report's builder; a module above the shell puts it in. Without one the report opens a page
// that says it is not available yet.
std::function<QWidget*(const MatchReportRequest& request)>& matchReportBuilder();

// Pushes the report onto the navigator.
void openMatchReport(Navigator& navigator, const MatchReportRequest& request);

} // namespace tarvex::shell
