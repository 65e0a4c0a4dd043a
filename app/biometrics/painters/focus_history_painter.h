#pragma once

#include "biometrics/analysis/focus_around_shot.h"

#include <QDateTime>
#include <QList>
#include <QSizeF>
#include <QString>

class QPainter;

namespace tarvex::biometrics
{

// One recording on the history chart.
struct FocusHistoryPoint {
    QString sessionId;
    QDateTime startedAt;
    double avgFocus = 0.0;
    double score = 0.0;
};

// The player's average focus per recording, oldest left, over the focus zones.
class FocusHistoryPainter
{
public:
    FocusHistoryPainter(QList<FocusHistoryPoint> points, FocusSummary trend, bool showScores, QString highlightSessionId,
        double labelFontSize);

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const FocusHistoryPainter& previous) const;

    // "Mar 7": the month's short name and the day without a leading zero.
    static QString dateLabel(const QDateTime& time);
    // The indices that carry a date label: every one up to 8, else every step-th from the first.
    static QList<int> dateLabelIndices(int count);
    // The 5-recording means, the first at index 4.
    static QList<double> movingAverages(const QList<double>& values);

private:
    QList<FocusHistoryPoint> m_points;
    FocusSummary m_trend;
    bool m_showScores;
    QString m_highlight;
    double m_labelFontSize;
};

} // namespace tarvex::biometrics
