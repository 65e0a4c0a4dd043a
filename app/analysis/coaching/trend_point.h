#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::analysis
{

// One recent session as the cross-session trends read it.
struct TrendPoint {
    // The session's decimal total.
    double score = 0.0;
    double groupSizeMm = 0.0;
    double mpiX = 0.0;
    double mpiY = 0.0;
    double meanRadiusMm = 0.0;
    std::optional<double> meanIntervalSec {};
    // Decimal totals of the series that hold match shots, in order.
    QList<double> seriesScores {};
};

// One slow change over the recent sessions.
struct TrendInsight {
    QString title {};
    QString text {};
    double confidence = 0.0;
    bool positive = false;
};

} // namespace tarvex::analysis
