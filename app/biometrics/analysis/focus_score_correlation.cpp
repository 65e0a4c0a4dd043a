/*
 * Measures in two passes how focus and decimal score move together: the means first, then the sums
 * of squared and paired deviations from them. The correlation, the fitted line and the label all
 * come from those sums.
 */
#include "biometrics/analysis/focus_score_correlation.h"

#include <cmath>

namespace tarvex::biometrics
{

CorrelationResult correlateFocusWithScore(const QList<FocusScorePoint>& points)
{
    if (points.size() < 2) {
        return { 0.0, 0.0, 0.0, QStringLiteral("Insufficient data") };
    }
    const auto n = static_cast<double>(points.size());
    double mx = 0.0;
    double my = 0.0;
    for (const FocusScorePoint& point : points) {
        mx += point.focus;
        my += point.decimalScore;
    }
    mx /= n;
    my /= n;
    double sxx = 0.0;
    double syy = 0.0;
    double sxy = 0.0;
    for (const FocusScorePoint& point : points) {
        sxx += (point.focus - mx) * (point.focus - mx);
        syy += (point.decimalScore - my) * (point.decimalScore - my);
        sxy += (point.focus - mx) * (point.decimalScore - my);
    }
    CorrelationResult result;
    // If either quantity is the same at all points the product is 0, and r becomes 0 instead of a
    // division by zero.
    result.r = sxx * syy == 0.0 ? 0.0 : sxy / std::sqrt(sxx * syy);
    result.slope = sxx == 0.0 ? 0.0 : sxy / sxx;
    // Puts the line through the point of means. Points (50, 9) and (70, 10) give slope 0.05 and
    // intercept 9.5 - 60 × 0.05 = 6.5.
    result.intercept = my - mx * result.slope;
    result.label = correlationLabel(result.r);
    return result;
}

QString correlationLabel(double r)
{
    const double a = std::abs(r);
    // Every comparison with NaN is false, so without the explicit test it would fall through to a
    // weak label.
    if (std::isnan(a) || a < 0.2) {
        return QStringLiteral("No correlation");
    }
    const QString sign = r > 0.0 ? QStringLiteral("positive") : QStringLiteral("negative");
    if (a >= 0.7) {
        return QStringLiteral("Strong ") + sign;
    }
    if (a >= 0.4) {
        return QStringLiteral("Moderate ") + sign;
    }
    return QStringLiteral("Weak ") + sign;
}

} // namespace tarvex::biometrics
