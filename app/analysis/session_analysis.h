#pragma once

#include "training/event_type.h"
#include "training/match_mode.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace tarvex::analysis
{

enum class AnalysisPeriod { days7, days30, allTime, custom };
enum class AnalysisModeFilter { all, match40, match60, finals, txAcademy, catchMe, practice };
enum class AnalysisSessionStatus { practice, completed, unfinished };
enum class ScoreTrend { improving, stable, declining };

struct ShotPoint {
    double x = 0.0;
    double y = 0.0;
    int score = 0;
    double decimalScore = 0.0;
    bool innerTen = false;
    int clockHour = 12;
    std::optional<double> focus {};
};

struct SeriesAnalysis {
    int seriesIndex = 0;
    double decimalTotal = 0.0;
    int total = 0;
    int shotCount = 0;
    bool sightingOnly = false;
};

struct FocusPoint {
    qint64 timestampMs = 0;
    double focus = 0.0;
};

// One analysed session: a value that nothing changes after the analysis.
struct SessionAnalysis {
    QString sessionId {};
    QDateTime startTime {};
    training::MatchMode matchType = training::MatchMode::practice;
    // The event the session was stored with; none when its row does not say.
    std::optional<training::EventType> eventType {};
    AnalysisSessionStatus status = AnalysisSessionStatus::practice;
    double totalDecimalScore = 0.0;
    double totalScore = 0.0;
    int shotCount = 0;
    int expectedShots = 0;
    int innerTens = 0;
    int shotsFired = 0;
    // The hits' mean distance from their mean point, and the diameter of the smallest circle around
    // them (0 below two hits): the figures every screen and document gives the session.
    double meanRadius = 0.0;
    double groupSize = 0.0;
    double mpiX = 0.0;
    double mpiY = 0.0;
    double avgInterval = 0.0;
    double intervalStdDev = 0.0;
    QList<SeriesAnalysis> series {};
    QList<ShotPoint> shots {};
};

struct AnalysisSummary {
    int sessionCount = 0;
    int completedCount = 0;
    int unfinishedCount = 0;
    int practiceCount = 0;
    double averageScore = 0.0;
    double bestScore = 0.0;
    std::optional<QDateTime> bestDate {};
    double innerTenRate = 0.0;
    int totalShots = 0;
    double completionRate = 0.0;
    double scoreStdDev = 0.0;
    ScoreTrend trend = ScoreTrend::stable;
};

struct SeriesExtreme {
    QDateTime startTime {};
    training::MatchMode matchType = training::MatchMode::practice;
    int seriesIndex = 0;
    double value = 0.0;
    bool isPractice = false;
};

struct SeriesExtremes {
    std::optional<SeriesExtreme> best {};
    std::optional<SeriesExtreme> worst {};
};

struct SeriesPositionStats {
    QMap<int, double> averages {};
    double firstHalfAvg = 0.0;
    double secondHalfAvg = 0.0;
    double changePercent = 0.0;
    int bestPosition = 0;
    int worstPosition = 0;
};

struct ClockDistribution {
    QMap<int, int> counts {};
    int total = 0;
};

struct RingDistribution {
    QMap<int, int> counts {};
    int innerTens = 0;
    int total = 0;
};

} // namespace tarvex::analysis
