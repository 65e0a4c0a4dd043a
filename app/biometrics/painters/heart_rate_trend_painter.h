#pragma once

#include "biometrics/analysis/heart_series.h"

#include <QList>
#include <QSizeF>
#include <QtGlobal>

class QPainter;

namespace tarvex::biometrics
{

struct RateScale {
    double low = 0.0;
    double high = 0.0;
};

// The session's heart rate over time with a dashed line at every shot.
class HeartRateTrendPainter
{
public:
    HeartRateTrendPainter(QList<HeartRatePoint> points, QList<qint64> shotTimes, double fontSize);

    void paint(QPainter& painter, QSizeF size) const;
    // Only a change in the number of samples or of shots repaints.
    bool shouldRepaint(const HeartRateTrendPainter& previous) const;

    // 8 bpm of margin, within 30 to 240 and at least 10 high.
    static RateScale rateScale(const QList<HeartRatePoint>& points);

private:
    QList<HeartRatePoint> m_points;
    QList<qint64> m_shotTimes;
    double m_fontSize;
};

} // namespace tarvex::biometrics
