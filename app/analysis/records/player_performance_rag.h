#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::analysis
{

// The value types of one performance record travel together: each is a plain part of the record
// and means nothing alone, so they share this header.

enum class PerformanceTrend { improving, declining, stable };

QString trendName(PerformanceTrend trend);
// Any other name, or none, reads as stable.
PerformanceTrend trendFromName(const Json& value);

struct ScoreStats {
    double average = 0.0;
    double best = 0.0;
    double worst = 0.0;
    double stdDev = 0.0;
    PerformanceTrend trend = PerformanceTrend::stable;
    double trendSlope = 0.0;

    bool operator==(const ScoreStats&) const = default;
};

struct UniversalStats {
    int sessionCount = 0;
    int totalShots = 0;
    std::optional<QString> lastSessionDate {};
    ScoreStats score {};
    double groupSizeAvgMm = 0.0;
    double groupSizeBestMm = 0.0;
    PerformanceTrend groupSizeTrend = PerformanceTrend::stable;
    double mpiAvgOffsetMm = 0.0;
    QString mpiTendencyX = QStringLiteral("centered");
    QString mpiTendencyY = QStringLiteral("centered");
    double innerTenRatePct = 0.0;
    PerformanceTrend innerTenTrend = PerformanceTrend::stable;
    double rhythmAvgSec = 0.0;
    double rhythmStdDevSec = 0.0;
    QList<double> fatigueSeriesAvgs {};
    int fatigueWorstSeriesIndex = 0;
    double fatigueDropMagnitude = 0.0;
    double consistencySeriesStdDev = 0.0;
    double flyerRatePct = 0.0;
    double tensPct = 0.0;
    double ninesPct = 0.0;
    double belowNinePct = 0.0;

    bool operator==(const UniversalStats&) const = default;
};

struct LifetimeStats {
    int totalSessions = 0;
    int totalShots = 0;
    std::optional<QString> firstSessionDate {};
    double scoreAllTimeAvg = 0.0;
    double scoreAllTimeBest = 0.0;
    // 0 until a worst score is set.
    double scoreAllTimeWorst = 0.0;
    double improvementRatePerMonth = 0.0;

    bool operator==(const LifetimeStats&) const = default;
};

struct TargetCheck {
    int expected = 0;
    std::optional<int> actual {};
    QString result = QStringLiteral("pending");
    std::optional<int> gap {};

    bool operator==(const TargetCheck&) const = default;
};

struct ExpectedTarget {
    int nextScore = 0;
    QString basis = QStringLiteral("trend");
    QString confidence = QStringLiteral("low");
    std::optional<QString> setAfterSession {};
    std::optional<QString> setAt {};
    // Carried through unchanged; null when absent.
    Json subTargets = nullptr;
    QList<TargetCheck> history {};
    double hitRate = 0.0;
    double avgGap = 0.0;

    bool operator==(const ExpectedTarget&) const = default;
};

struct PersonalBest {
    QString type {};
    double value = 0.0;
    QString date {};
    QString sessionId {};

    bool operator==(const PersonalBest&) const = default;
};

struct RagMilestones {
    QList<PersonalBest> personalBests {};
    int currentTargetHitStreak = 0;
    int bestTargetHitStreak = 0;

    bool operator==(const RagMilestones&) const = default;
};

struct RagSessionSummary {
    QString sessionId {};
    QString date {};
    double totalScore = 0.0;
    double decimalScore = 0.0;
    int innerTens = 0;
    int totalShots = 0;
    std::optional<double> groupSizeMm {};
    std::optional<double> mpiX {};
    std::optional<double> mpiY {};
    std::optional<double> avgIntervalSec {};
    QList<double> seriesScores {};
    double durationMin = 0.0;
    bool metExpectedTarget = false;
    std::optional<int> expectedWas {};
    int flyerCount = 0;

    bool operator==(const RagSessionSummary&) const = default;
};

struct PlayerPerformanceRag {
    QString playerId {};
    QString eventType {};
    QString matchMode {};
    UniversalStats universalStats {};
    // Only the COMMON record fills it, with the cross-mode insights.
    Json modeStats = Json::object();
    // Oldest first, at most kRecentLimit.
    QList<RagSessionSummary> recentSessions {};
    LifetimeStats lifetimeStats {};
    ExpectedTarget expectedTarget {};
    RagMilestones milestones {};
    int version = 1;
    QString updatedAt {};

    bool operator==(const PlayerPerformanceRag&) const = default;
};

inline constexpr int kRecentLimit = 20;
inline constexpr char kCommonMode[] = "COMMON";

Json universalStatsToJson(const UniversalStats& stats);
UniversalStats universalStatsFromJson(const Json& value);
Json lifetimeStatsToJson(const LifetimeStats& stats);
LifetimeStats lifetimeStatsFromJson(const Json& value);
Json expectedTargetToJson(const ExpectedTarget& target);
ExpectedTarget expectedTargetFromJson(const Json& value);
Json milestonesToJson(const RagMilestones& milestones);
RagMilestones milestonesFromJson(const Json& value);
Json summaryToJson(const RagSessionSummary& summary);
RagSessionSummary summaryFromJson(const Json& value);

// The row form: the six structured values as JSON text, the eleven keys in table order.
Json ragToMap(const PlayerPerformanceRag& record);
// Reads a row or map; each structured value may be JSON already, JSON text, or absent. A value
// whose text does not parse reads as its default, and badColumns (when given) receives its key.
PlayerPerformanceRag ragFromMap(const Json& map, QStringList* badColumns = nullptr);

} // namespace tarvex::analysis
