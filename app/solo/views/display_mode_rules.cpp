/*
 * Pure functions behind the display modes: they turn flags, series lists and window sizes into
 * captions, pager pages, on-screen positions and card text. Nothing is stored, so a caller passes
 * in the current state and applies the result itself.
 */
#include "solo/views/display_mode_rules.h"

#include <algorithm>

namespace tarvex::solo
{

using training::MatchMode;

QString displayModeButtonLabel(bool focusMode, bool fullscreenMode)
{
    if (fullscreenMode) {
        return QStringLiteral("Exit");
    }
    return focusMode ? QStringLiteral("Full") : QStringLiteral("Focus");
}

bool refocusesInMode(MatchMode mode)
{
    // The two fixed-length matches are listed by hand; the finals-type modes come from
    // isFinalsMode.
    return mode == MatchMode::match40 || mode == MatchMode::match60 || training::isFinalsMode(mode);
}

bool anySightingShots(const QList<training::Series>& series)
{
    return std::any_of(series.cbegin(), series.cend(),
        [](const training::Series& one) { return !one.sightingShots.isEmpty(); });
}

int pageForSeries(int seriesIndex, bool showSightingShots, const QList<training::Series>& series)
{
    // Series index 2 gives page 3 when sighting shots are shown and exist, otherwise page 2.
    return seriesIndex + (showSightingShots && anySightingShots(series) ? 1 : 0);
}

namespace
{

double clampTo(double value, double low, double high)
{
    // A window smaller than the reserved space makes high negative. It is then raised to low, so a
    // width of 60 less 80 gives 0, not -20.
    return std::max(low, std::min(value, std::max(low, high)));
}

} // namespace

QPointF draggedDisplayModeButton(QPointF rightBottom, QPointF delta, QSizeF window)
{
    // Offsets count from the right and bottom edges, so the delta is subtracted: an offset of 100
    // dragged 30 to the right becomes 70.
    return { clampTo(rightBottom.x() - delta.x(), 0.0, window.width() - 80.0),
        clampTo(rightBottom.y() - delta.y(), 0.0, window.height() - 40.0) };
}

QPointF defaultFullscreenCardPosition(QSizeF window)
{
    return { window.width() - 130.0, window.height() - 120.0 };
}

QPointF clampedFullscreenCardPosition(QPointF position, QSizeF window)
{
    return { clampTo(position.x(), 0.0, window.width() - 120.0),
        clampTo(position.y(), 0.0, window.height() - 100.0) };
}

QString fullscreenCardTitle(int seriesIndex, int shotIndexInSeries)
{
    return QStringLiteral("S%1 #%2").arg(seriesIndex + 1).arg(shotIndexInSeries + 1);
}

QString fullscreenCardScore(const training::Shot& shot, bool decimalScoring)
{
    const QString score
        = decimalScoring ? QString::number(shot.decimalScore, 'f', 1) : QString::number(shot.score);
    return score + (shot.isInnerTen ? QStringLiteral("*") : QString());
}

QString zoomText(double zoom)
{
    return QString::number(zoom, 'f', 1) + QLatin1Char('x');
}

} // namespace tarvex::solo
