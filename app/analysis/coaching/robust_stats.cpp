/*
 * Small statistics over lists of doubles, where the median absolute deviation is built from two
 * median passes and the standard deviation from the mean.
 */
#include "analysis/coaching/robust_stats.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tarvex::analysis
{

double meanOf(const QList<double>& values)
{
    if (values.isEmpty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (double v : values) {
        sum += v;
    }
    return sum / static_cast<double>(values.size());
}

double medianOf(QList<double> values)
{
    if (values.isEmpty()) {
        throw std::invalid_argument("RobustStats requires at least one value");
    }
    // Sorts the by-value copy, so the caller's order survives. 9, 1, 5, 3 becomes 1, 3, 5, 9 and
    // gives 4. A NaN would break the ordering that the sort relies on.
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

RobustStats robustStatsOf(const QList<double>& values)
{
    if (values.isEmpty()) {
        throw std::invalid_argument("RobustStats requires at least one value");
    }
    // For 1, 2, 3, 4, 100 the median is 3, the deviations are 2, 1, 0, 1, 97 and their median is
    // 1, so one outlier barely moves the result.
    const double median = medianOf(values);
    QList<double> deviations;
    deviations.reserve(values.size());
    for (double v : values) {
        deviations.append(std::abs(v - median));
    }
    return { median, medianOf(deviations) };
}

double populationStdDev(const QList<double>& values)
{
    const qsizetype n = values.size();
    if (n < 2) {
        return 0.0;
    }
    const double mean = meanOf(values);
    double squares = 0.0;
    for (double v : values) {
        squares += (v - mean) * (v - mean);
    }
    return std::sqrt(squares / static_cast<double>(n));
}

} // namespace tarvex::analysis
