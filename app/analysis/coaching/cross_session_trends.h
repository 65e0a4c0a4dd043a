#pragma once

#include "analysis/coaching/trend_point.h"

#include <QList>

namespace tarvex::analysis
{

// The slow changes over the sessions (oldest first), surest first; empty with fewer than 3.
QList<TrendInsight> crossSessionTrends(const QList<TrendPoint>& points);

// Least-squares slope against the positions 0 ... n - 1; 0 for fewer than two values.
double trendSlope(const QList<double>& values);

} // namespace tarvex::analysis
