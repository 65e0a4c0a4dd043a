/*
 * Divides a session's time line into windows, one for each series that has shots, and then finds
 * the series for a bare timestamp by searching those windows in order.
 */
#include "biometrics/analysis/series_windows.h"

#include "biometrics/analysis/heart_series.h"

#include <algorithm>

namespace tarvex::biometrics
{

QList<SeriesWindow> buildSeriesWindows(const QList<training::Series>& series)
{
    struct Span {
        QString id;
        qint64 first;
        qint64 last;
    };
    QList<Span> spans;
    // Spans keep the order of the input list, so the midpoints below rely on series that arrive in
    // time order.
    for (const training::Series& one : series) {
        QList<qint64> times;
        for (const training::Shot& shot : one.sightingShots) {
            times.append(shot.timestamp.toMSecsSinceEpoch());
        }
        for (const training::Shot& shot : one.shots) {
            times.append(shot.timestamp.toMSecsSinceEpoch());
        }
        // A series without any shot gets no window; its neighbours then meet each other directly.
        if (times.isEmpty()) {
            continue;
        }
        std::sort(times.begin(), times.end());
        spans.append({ one.id, times.first(), times.last() });
    }
    QList<SeriesWindow> windows;
    for (qsizetype j = 0; j < spans.size(); ++j) {
        // A series ending at 100000 ms and the next starting at 160000 ms share the boundary
        // 130000.
        const qint64 start = j == 0 ? spans[j].first - 3600000 : (spans[j - 1].last + spans[j].first) / 2;
        const qint64 end = j + 1 == spans.size() ? spans[j].last + 120000 : (spans[j].last + spans[j + 1].first) / 2;
        windows.append({ spans[j].id, start, end });
    }
    return windows;
}

QString seriesIdForTime(const QList<SeriesWindow>& windows, qint64 timeMs)
{
    // A time exactly on a shared boundary lies in both windows and goes to the earlier one.
    for (const SeriesWindow& window : windows) {
        if (window.startMs <= timeMs && timeMs <= window.endMs) {
            return window.seriesId;
        }
    }
    return QString();
}

std::optional<double> focusAtShot(const training::Shot& shot, const QMap<qint64, double>& focusByTime)
{
    return focusNearestTo(focusByTime, shot.timestamp.toMSecsSinceEpoch());
}

} // namespace tarvex::biometrics
