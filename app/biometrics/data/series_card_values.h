#pragma once

#include "biometrics/analysis/biometric_insights.h"
#include "biometrics/analysis/film_timeline.h"
#include "biometrics/analysis/heart_series.h"
#include "biometrics/analysis/series_windows.h"
#include "players/player.h"
#include "training/series.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::biometrics
{

// The heading of one series card: "No focus data", or the series' mean focus with the mean heart rate
// of the beats inside its window.
struct SeriesCardHeading {
    std::optional<double> meanFocus;
    QString status;
};

// " · Avg HR: " and the rounded mean rate of the beats within the series' window, or "".
QString seriesAverageHeartRateText(
    const QList<SeriesWindow>& windows, const QList<RrInterval>& beatIntervals, const QString& seriesId);
SeriesCardHeading seriesCardHeading(const QList<FocusSample>& points, const QString& heartRateText);

// The review frames of the series at `seriesIndex`: the session's frames follow the match shots in
// order, so a short list leaves the last shots without one.
QList<FrameSpec> seriesReviewFrames(
    const QList<FrameSpec>& filmFrames, const QList<training::Series>& series, qsizetype seriesIndex);

// Why a series card in "Trimmed" has no review frames.
QString perShotReviewUnavailableText(const std::optional<players::Player>& player);

} // namespace tarvex::biometrics
