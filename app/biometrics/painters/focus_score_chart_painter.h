#pragma once

#include "biometrics/analysis/focus_score_correlation.h"

#include <QList>
#include <QSizeF>

class QPainter;

namespace tarvex::biometrics
{

struct ScoreRange {
    double low = 0.0;
    double high = 0.0;
};

// Every shot's focus at the break against its decimal score, with the fitted line and its r.
class FocusScoreChartPainter
{
public:
    FocusScoreChartPainter(QList<FocusScorePoint> points, CorrelationResult correlation, double textSize);

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const FocusScoreChartPainter& previous) const;

    // At least one point wide, within 0 to 10.9.
    static ScoreRange scoreRange(const QList<FocusScorePoint>& points);
    static QList<double> scoreTicks(const ScoreRange& range);

private:
    QList<FocusScorePoint> m_points;
    CorrelationResult m_correlation;
    double m_textSize;
};

} // namespace tarvex::biometrics
