/*
 * Declares a painter that holds a copy of one series' data and draws it on request; paint and
 * shouldRepaint are const, so a new state means a new painter.
 */
#pragma once

#include "biometrics/analysis/biometric_insights.h"

#include <QList>
#include <QSizeF>
#include <QtGlobal>

class QPainter;

namespace tarvex::biometrics
{

struct SeriesShotMarker {
    // Counted from the same zero as the painter's start and end; a marker outside them is not
    // drawn.
    qint64 timeMs = 0;
    int score = 0;
    bool innerTen = false;
};

// One series' focus over its span, with its mean, its blinks and its shots.
class SeriesFocusChartPainter
{
public:
    SeriesFocusChartPainter(QList<FocusSample> points, QList<SeriesShotMarker> shots, QList<qint64> blinkTimes,
        qint64 startMs, qint64 endMs, double meanFocus, double fontSize);

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const SeriesFocusChartPainter& previous) const;

private:
    QList<FocusSample> m_points;
    QList<SeriesShotMarker> m_shots;
    QList<qint64> m_blinkTimes;
    qint64 m_startMs;
    // Must lie after m_startMs, otherwise paint draws nothing.
    qint64 m_endMs;
    // Any value that is not finite leaves out the mean line and its label.
    double m_meanFocus;
    double m_fontSize;
};

} // namespace tarvex::biometrics
