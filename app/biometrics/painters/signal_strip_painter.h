#pragma once

#include "biometrics/analysis/focus_around_shot.h"

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QtGlobal>

class QPainter;

namespace tarvex::biometrics
{

// A thin strip of one signal under a series' focus chart, over the same time span, with the shots marked.
class SignalStripPainter
{
public:
    SignalStripPainter(QString label, QColor colour, QList<TimeValue> points, qint64 startMs, qint64 endMs,
        double fontSize, QString rightText, QList<qint64> shotTimes, bool tickMode);

    void paint(QPainter& painter, QSizeF size) const;

    // The text at the strip's right: "no data" below two points in the span; a line also gives its range.
    QString summaryText() const;

private:
    QList<TimeValue> inSpan() const;

    QString m_label;
    QColor m_colour;
    QList<TimeValue> m_points;
    qint64 m_startMs;
    qint64 m_endMs;
    double m_fontSize;
    QString m_rightText;
    QList<qint64> m_shotTimes;
    bool m_tickMode;
};

} // namespace tarvex::biometrics
