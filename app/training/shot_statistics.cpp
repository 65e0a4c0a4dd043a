/*
 * Plain helpers without shared state; both sums give 0 for an empty list.
 */
#include "training/shot_statistics.h"

#include <cmath>

namespace tarvex::training
{

double shotDecimalScore(const Shot& shot)
{
    return shot.decimalScore;
}

double shotTimestampSeconds(const Shot& shot)
{
    // Divided as a double to keep the milliseconds: 1500 ms gives 1.5.
    return static_cast<double>(shot.timestamp.toMSecsSinceEpoch()) / 1000.0;
}

double sumOf(const QList<double>& values)
{
    double sum = 0.0;
    for (double value : values) {
        sum += value;
    }
    return sum;
}

// The sum is not divided by the count: 1, 2 and 3 with mean 2 give 2.
double sumOfSquaredDeviations(const QList<double>& values, double mean)
{
    double sum = 0.0;
    for (double value : values) {
        sum += (value - mean) * (value - mean);
    }
    return sum;
}

bool isBelow(double value, double threshold)
{
    return !std::isnan(value) && value < threshold;
}

} // namespace tarvex::training
