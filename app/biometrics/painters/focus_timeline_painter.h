#pragma once

#include "biometrics/analysis/biometric_insights.h"

#include <QList>
#include <QSizeF>
#include <QtGlobal>

class QPainter;

namespace tarvex::biometrics
{

struct ShotTick {
    qint64 timeMs = 0;
    int score = 0;
    bool innerTen = false;
};

// One series' focus over its span, with its mean, its blinks and its shots.
class FocusTimelinePainter
{
public:
    FocusTimelinePainter(QList<FocusSample> points, QList<ShotTick> shots, QList<qint64> blinkTimes,
        qint64 startMs, qint64 endMs, double meanFocus, double fontSize);

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const FocusTimelinePainter& previous) const;

    // The focus axis's top: 100, or a tighter one when every value stays low.
    static double focusScaleTop(const QList<FocusSample>& points);
    // Samples further apart than this lie on either side of a stretch the band could not read.
    static qint64 unreadableGapMs(const QList<FocusSample>& points);
    // The time labels' step for a span: 5 s up to 30 s, 15 s up to 2 min, else 30 s.
    static qint64 timeStepSeconds(qint64 spanMs);

private:
    QList<FocusSample> m_points;
    QList<ShotTick> m_shots;
    QList<qint64> m_blinkTimes;
    qint64 m_startMs;
    qint64 m_endMs;
    double m_meanFocus;
    double m_fontSize;
};

} // namespace tarvex::biometrics
