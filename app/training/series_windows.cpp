/*
 * Cuts a session's match shots into consecutive windows and builds the series to be saved from
 * them. The window rule depends only on the shot count, the series size and the mode, so the same
 * input gives the same split each time, while the series ids are new on every call.
 */
#include "training/series_windows.h"

#include "training/decimal_score.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

namespace tarvex::training
{

namespace
{

QString newSeriesId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

QList<SeriesWindow> seriesWindows(int total, int seriesSize, MatchMode mode)
{
    QList<SeriesWindow> windows;
    const bool finals = isFinalsMode(mode);
    // A size below 1 would leave start where it is and the loop would not end.
    const int size = std::max(1, seriesSize);
    int start = 0;
    while (start < total) {
        // In the finals modes seriesSize plays no part: 13 shots give the windows 0-5, 5-10, 10-12
        // and 12-13.
        const int step = finals ? (windows.size() < 2 ? 5 : 2) : size;
        const int end = std::min(total, start + step);
        windows.append({ start, end });
        start = end;
    }
    return windows;
}

QList<Shot> allShotsOfSeries(const Series& series)
{
    QList<Shot> shots = series.sightingShots;
    shots.append(series.shots);
    return shots;
}

QList<Series> buildSavedSeries(const QString& sessionId, const QList<Shot>& matchShots,
    const QList<Shot>& sightingShots, int shotsPerSeries, MatchMode mode)
{
    QList<Series> result;
    if (!sightingShots.isEmpty()) {
        // The totals of this series stay 0, as sighting shots do not count.
        Series sighting { .id = newSeriesId(), .sessionId = sessionId, .index = 0 };
        for (qsizetype i = 0; i < sightingShots.size(); ++i) {
            Shot shot = sightingShots[i];
            shot.type = ShotType::sighting;
            shot.index = static_cast<int>(i);
            sighting.sightingShots.append(shot);
        }
        result.append(sighting);
    }
    // 1 when a sighting series was added above, otherwise 0.
    const int first = static_cast<int>(result.size());
    const QList<SeriesWindow> windows
        = seriesWindows(static_cast<int>(matchShots.size()), shotsPerSeries, mode);
    for (qsizetype w = 0; w < windows.size(); ++w) {
        Series series { .id = newSeriesId(), .sessionId = sessionId, .index = first + static_cast<int>(w) };
        for (int i = windows[w].start; i < windows[w].end; ++i) {
            Shot shot = matchShots[i];
            shot.type = ShotType::match;
            // Shot 12 of the match, in the window 10-20, gets index 2.
            shot.index = i - windows[w].start;
            series.totalScore += shot.score;
            series.decimalTotalScore += shot.decimalScore;
            series.shots.append(shot);
        }
        // Done once on the finished sum, since adding tenths as binary doubles leaves small
        // errors.
        series.decimalTotalScore = decimalTotalInTenths(series.decimalTotalScore);
        result.append(series);
    }
    return result;
}

} // namespace tarvex::training
