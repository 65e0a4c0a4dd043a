#pragma once

#include <QList>
#include <QString>

namespace tarvex::biometrics
{

struct FocusScorePoint {
    double focus = 0.0;
    double decimalScore = 0.0;
    // For the chart only.
    bool isInnerTen = false;
};

// The line is decimal score = intercept + slope × focus.
struct CorrelationResult {
    double r = 0.0;
    double slope = 0.0;
    double intercept = 0.0;
    QString label;
};

// Pearson's r of focus against decimal score, the least-squares line and its label; "Insufficient data" below 2 points.
CorrelationResult correlateFocusWithScore(const QList<FocusScorePoint>& points);
QString correlationLabel(double r);

} // namespace tarvex::biometrics
