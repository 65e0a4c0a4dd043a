#pragma once

#include <QList>

namespace tarvex::analysis
{

// The median of a list and the median absolute deviation from it (not scaled).
struct RobustStats {
    double median = 0.0;
    double mad = 0.0;
};

// The arithmetic mean; 0 for an empty list.
double meanOf(const QList<double>& values);
// Raises std::invalid_argument "RobustStats requires at least one value" for an empty list.
RobustStats robustStatsOf(const QList<double>& values);
// The middle value, or the mean of the two middle values; the list must not be empty.
double medianOf(QList<double> values);
// Divides by n (not n - 1); 0 for fewer than two values.
double populationStdDev(const QList<double>& values);

} // namespace tarvex::analysis
